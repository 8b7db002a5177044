/*
 * Generate picks a builder by name and returns a freshly computed image. Most builders give Paint
 * a function from texel position to brightness and get an opaque grey image; Glow, Puff and Scorch
 * write their own alpha. Variation comes from Hash, directly or smoothed by ValueNoise, and fixed
 * seeds keep the results repeatable.
 */
#include "engine/render/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr int SIZE = 128;

// A repeatable hash noise, so the patterns tile and never change between runs.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic is needed here: its overflow wraps by definition, where signed overflow
    // would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits become a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth noise on a grid of `cells` per side that wraps around the texture's edges.
float ValueNoise(float x, float y, int cells, int seed) {
    // Texels become grid units: with 8 cells, x = 20 gives 1.25, which is cell 1 and a quarter of
    // the way across it.
    const float fx = x * static_cast<float>(cells) / SIZE;
    const float fy = y * static_cast<float>(cells) / SIZE;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto at = [&](int cx, int cy) {
        // Corner 8 of 8 cells wraps to corner 0, so the last cell blends into the first. Adding
        // cells before the second remainder keeps negative coordinates in range.
        return Hash((cx % cells + cells) % cells, (cy % cells + cells) % cells, seed);
    };
    // Eases the fraction so the slope is zero at the grid lines and no creases show: 0.25 becomes
    // about 0.16.
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// The function may overshoot, since its result is clamped to 0 to 1 before it is written to all
// three colour channels.
template <class Shade>
RgbaImage Paint(Shade shade) {
    RgbaImage image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float value = std::clamp(shade(static_cast<float>(x), static_cast<float>(y)), 0.0f, 1.0f);
            image.Set(x, y, Color(value, value, value, 1.0f));
        }
    }
    return image;
}

}  // namespace

// Names must match exactly; anything else, an empty name included, gives no image.
std::optional<RgbaImage> TexturePatterns::Generate(std::string_view name) {
    if (name == "checker") return Checker();
    if (name == "noise") return Noise();
    if (name == "bricks") return Bricks();
    if (name == "brushed") return Brushed();
    if (name == "planks") return Planks();
    if (name == "camo") return Camo();
    if (name == "glow") return Glow();
    if (name == "puff") return Puff();
    if (name == "scorch") return Scorch();
    if (name == "concrete") return Concrete();
    if (name == "gravel") return Gravel();
    if (name == "corrugated") return Corrugated();
    if (name == "plaster") return Plaster();
    return std::nullopt;
}

RgbaImage TexturePatterns::Checker() {
    return Paint([](float x, float y) {
        // Squares are 16 texels wide. At (20, 5) the indices 1 and 0 add up to an odd number, so
        // the square is dark. Eight squares per side, an even count, keep the alternation going
        // across the edges.
        const bool dark = ((static_cast<int>(x) / 16) + (static_cast<int>(y) / 16)) % 2 == 1;
        return (dark ? 0.78f : 1.0f) - 0.06f * Hash(static_cast<int>(x), static_cast<int>(y), 1);
    });
}

RgbaImage TexturePatterns::Noise() {
    return Paint([](float x, float y) {
        return 0.8f + 0.12f * ValueNoise(x, y, 8, 2) +
               0.08f * Hash(static_cast<int>(x), static_cast<int>(y), 3);
    });
}

RgbaImage TexturePatterns::Bricks() {
    return Paint([](float x, float y) {
        const int row = static_cast<int>(y) / 16;
        // Odd rows move by half a brick, which takes their upright joints from x = 0 to x = 16.
        const float shifted = x + (row % 2 == 1 ? 16.0f : 0.0f);
        const bool mortar = static_cast<int>(y) % 16 < 2 || static_cast<int>(shifted) % 32 < 2;
        if (mortar) return 0.55f;
        // Hashing the brick's column and row gives the whole brick one shade.
        return 0.85f + 0.15f * Hash(static_cast<int>(shifted) / 32, row, 4);
    });
}

RgbaImage TexturePatterns::Brushed() {
    return Paint([](float x, float y) {
        // The hash depends on y alone, so each row has a single brightness and forms a streak.
        return 0.85f + 0.1f * Hash(0, static_cast<int>(y), 5) + 0.05f * ValueNoise(x, y, 4, 6);
    });
}

RgbaImage TexturePatterns::Planks() {
    return Paint([](float x, float y) {
        const int plank = static_cast<int>(x) / 32;
        if (static_cast<int>(x) % 32 < 2) return 0.5f;
        // The hash shifts each plank's grain by up to 40 texels so that neighbours don't line up,
        // and the noise bends the waves.
        const float grain = std::sin((y + 40.0f * Hash(plank, 0, 7)) * 0.35f + ValueNoise(x, y, 4, 8) * 6.0f);
        return 0.82f + 0.08f * grain + 0.1f * Hash(plank, 1, 9);
    });
}

RgbaImage TexturePatterns::Camo() {
    return Paint([](float x, float y) {
        // The sum runs from 0 to 1.5 and is cut into three flat shades: 0.7 and 0.6 give 1.0,
        // which lands in the darkest.
        const float blotch = ValueNoise(x, y, 4, 10) + 0.5f * ValueNoise(x, y, 8, 11);
        return blotch > 0.95f ? 0.6f : (blotch > 0.65f ? 0.85f : 1.0f);
    });
}

RgbaImage TexturePatterns::Puff() {
    RgbaImage image(SIZE / 2, SIZE / 2);
    const float centre = static_cast<float>(SIZE / 2 - 1) * 0.5f;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // The image is half of SIZE, so doubling the coordinates spans the noise's full
            // period.
            const float fx = static_cast<float>(x) * 2.0f;
            const float fy = static_cast<float>(y) * 2.0f;
            // Billows: two octaves of noise eat into a soft disc, and shade it a little.
            const float billow = 0.6f * ValueNoise(fx, fy, 4, 11) + 0.4f * ValueNoise(fx, fy, 9, 12);
            const float d =
                std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // Billow decides where the edge reaches zero: at d = 1 for 0.5, but already at d = 0.8
            // for 1.
            const float edge = std::clamp(1.0f - d * (0.75f + 0.5f * billow), 0.0f, 1.0f);
            const float alpha = std::clamp(edge * edge * (0.7f + 0.6f * billow), 0.0f, 1.0f);
            const float shade = 0.78f + 0.22f * billow;
            image.Set(x, y, Color(shade, shade, shade, alpha));
        }
    }
    return image;
}

RgbaImage TexturePatterns::Scorch() {
    RgbaImage image(SIZE, SIZE);
    const float centre = static_cast<float>(SIZE - 1) * 0.5f;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float d = std::hypot(dx, dy) / centre;
            // Soot thrown out in streaks: the patch reaches further along some directions, read
            // from noise around the circle, with grain laid over it.
            const float around = (std::atan2(dy, dx) / (2.0f * std::numbers::pi_v<float>)+0.5f) * SIZE;
            const float streak =
                0.65f * ValueNoise(around, d * 6.0f, 7, 31) + 0.35f * ValueNoise(around, 0.0f, 19, 32);
            const float grain = ValueNoise(static_cast<float>(x), static_cast<float>(y), 24, 33);
            // Reach stays between 0.55 and 0.98, so the patch has faded out before the sides of
            // the image.
            const float reach = 0.55f + 0.43f * streak;
            // Dense out to about half the reach, fading to nothing at its end.
            const float t = std::clamp((reach - d) / (reach * 0.55f), 0.0f, 1.0f);
            const float alpha = t * t * (3.0f - 2.0f * t) * (0.82f + 0.18f * grain);
            // Darkest at the centre, lightening towards the end of the reach.
            const float shade = (0.55f + 0.45f * std::min(d / reach, 1.0f)) * (0.85f + 0.15f * grain);
            image.Set(x, y, Color(shade, shade, shade, alpha));
        }
    }
    return image;
}

RgbaImage TexturePatterns::Concrete() {
    return Paint([](float x, float y) {
        // Cast slabs: a seam around each half of the texture, stains and fine grit.
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        // Seams are one texel wide, at 0 and 64 on each axis.
        const bool seam = ix % 64 < 1 || iy % 64 < 1;
        const float stain = ValueNoise(x, y, 4, 20) * 0.6f + ValueNoise(x, y, 16, 21) * 0.4f;
        const float slab = 0.06f * Hash(ix / 64, iy / 64, 22);
        // Squaring keeps faint stains faint: 0.5 takes off 0.045, while 1 takes off 0.18.
        return (seam ? 0.62f : 0.86f + slab) - 0.18f * stain * stain + 0.07f * Hash(ix, iy, 23);
    });
}

RgbaImage TexturePatterns::Gravel() {
    return Paint([](float x, float y) {
        // The weights add up to 1, so patches stays between 0 and 1.
        const float patches =
            ValueNoise(x, y, 4, 30) * 0.5f + ValueNoise(x, y, 8, 31) * 0.3f + ValueNoise(x, y, 32, 32) * 0.2f;
        // With 64 cells each is two texels wide, close to the finest detail this noise can carry.
        const float grit = ValueNoise(x, y, 64, 33);
        return 0.6f + 0.28f * patches + 0.14f * grit;
    });
}

RgbaImage TexturePatterns::Corrugated() {
    return Paint([](float x, float y) {
        // Ribs every 8 texels, lit from one side, with rust streaks running down.
        const float rib = 0.5f + 0.5f * std::sin(x * 6.2831853f / 8.0f);
        // Scaling y stretches the noise tenfold: the height covers 1.6 cells against 16 across,
        // which makes long vertical streaks.
        const float streak = ValueNoise(x, y * 0.1f, 16, 40);
        return 0.72f + 0.22f * rib - 0.12f * streak * streak +
               0.04f * Hash(static_cast<int>(x), static_cast<int>(y), 41);
    });
}

RgbaImage TexturePatterns::Plaster() {
    return Paint([](float x, float y) {
        const float cloud = ValueNoise(x, y, 4, 50) * 0.6f + ValueNoise(x, y, 16, 51) * 0.4f;
        // Only noise peaks above 0.82 lose the extra 0.1, leaving scattered darker spots with hard
        // edges.
        return 0.84f + 0.1f * cloud + 0.05f * Hash(static_cast<int>(x), static_cast<int>(y), 52) -
               (ValueNoise(x, y, 8, 53) > 0.82f ? 0.1f : 0.0f);
    });
}

RgbaImage TexturePatterns::Glow() {
    RgbaImage image(SIZE / 2, SIZE / 2);
    const float centre = static_cast<float>(SIZE / 2 - 1) * 0.5f;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // Corners lie beyond d = 1, and the clamp keeps pow from getting a negative base,
            // which would give NaN. Halfway out, alpha is about 0.35.
            const float alpha = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.5f);
            image.Set(x, y, Color(1.0f, 1.0f, 1.0f, alpha));
        }
    }
    return image;
}

}  // namespace engine
