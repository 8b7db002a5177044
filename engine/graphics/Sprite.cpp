/*
 * Draws small RGBA pictures from code instead of loading them. A table maps each name to a size
 * and a painter; Generate copies the painter into a new Sprite, and nothing is drawn until the
 * pixels are read or an outside stroke arrives. Paint then runs the painter once, which calls back
 * into the public drawing methods. FillRect, FillCircle and Line measure how deep each pixel's
 * centre lies inside the shape, turn that into coverage and pass it to Blend. Strokes land in call
 * order, so later ones cover earlier ones.
 */
#include "engine/graphics/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/ContentError.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
const Color GREY{0.6f, 0.6f, 0.6f, 1.0f};
const Color RED{0.85f, 0.1f, 0.1f, 1.0f};

// Pictures are square: Generate passes Size as both width and height, and the painter's
// coordinates assume exactly that size.
struct Recipe {
    int Size;
    Sprite::Painter Paint;
};

// Built on the first call and shared afterwards. The transparent comparator std::less<> lets
// Generate look up a string_view without making a string first.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> RECIPES = {
        {"white", {4, [](Sprite& s) { s.Fill(WHITE); }}},
        {"circle", {64, [](Sprite& s) { s.FillCircle(32, 32, 31, WHITE); }}},
        {"ring", {64, [](Sprite& s) { s.FillCircle(32, 32, 30, WHITE, 3); }}},
        {"button",
         {64,
          [](Sprite& s) {
              // Whole-number edges come out crisp: the first pixel's centre lies 0.5 inside, which
              // is already full coverage. The light strip blends over the top four rows, where
              // alpha becomes 0.25 + 0.9 * 0.75, about 0.925.
              s.FillRect(4, 4, 60, 60, {0.2f, 0.22f, 0.25f, 0.9f});
              s.FillRect(4, 4, 60, 8, {1, 1, 1, 0.25f});
          }}},
        // Touch controls sit over bright sky as well as dark walls: a dark disc under a light rim
        // reads on both.
        {"joystick_base",
         {128,
          [](Sprite& s) {
              s.FillCircle(64, 64, 62, {0.04f, 0.06f, 0.1f, 0.4f});
              s.FillCircle(64, 64, 62, {1, 1, 1, 0.75f}, 3);
          }}},
        {"touch_button",
         {128,
          [](Sprite& s) {
              s.FillCircle(64, 64, 62, {0.04f, 0.06f, 0.1f, 0.5f});
              s.FillCircle(64, 64, 61, {1, 1, 1, 0.8f}, 3);
          }}},
        {"icon_scope",
         {64,
          [](Sprite& s) {
              s.FillCircle(32, 32, 24, WHITE, 3);
              s.Line({32, 4}, {32, 22}, 2.5f, WHITE);
              s.Line({32, 42}, {32, 60}, 2.5f, WHITE);
              s.Line({4, 32}, {22, 32}, 2.5f, WHITE);
              s.Line({42, 32}, {60, 32}, 2.5f, WHITE);
          }}},
        {"icon_jump",
         {64,
          [](Sprite& s) {
              s.Line({12, 38}, {32, 18}, 5.0f, WHITE);
              s.Line({32, 18}, {52, 38}, 5.0f, WHITE);
              s.Line({16, 52}, {48, 52}, 4.0f, WHITE);
          }}},
        {"icon_reload",
         {64,
          [](Sprite& s) {
              // Three quarters of a turn, the arrow head at its open end.
              constexpr int STEPS = 24;
              // Turn 0 points right, and the sine is subtracted because rows count downwards, so
              // growing turns run counter-clockwise on screen: 0.25 gives (32, 11) at the top and
              // 0.75 gives (32, 53) at the bottom.
              const auto at = [](float turn) {
                  const float a = turn * 2.0f * Math::PI;
                  return Vector2(32.0f + 21.0f * std::cos(a), 32.0f - 21.0f * std::sin(a));
              };
              for (int i = 0; i < STEPS; ++i) {
                  // The product with 0.75f comes first, so the division is in floating point. Each
                  // piece spans 1/32 of a turn and starts where the last one ended; the
                  // overlapping round ends don't show because the colour is opaque.
                  s.Line(at(0.75f * i / STEPS), at(0.75f * (i + 1) / STEPS), 4.0f, WHITE);
              }
              // The arc arrives at the bottom moving right, so both strokes of the head run back
              // to the left, from (32, 53) to (23, 46) and (23, 60).
              const Vector2 tip = at(0.75f);
              s.Line(tip, tip + Vector2(-9, -7), 4.0f, WHITE);
              s.Line(tip, tip + Vector2(-9, 7), 4.0f, WHITE);
          }}},
        {"joystick_knob",
         {64,
          [](Sprite& s) {
              s.FillCircle(32, 32, 28, {1, 1, 1, 0.75f});
          }}},
        {"crosshair",
         {64,
          [](Sprite& s) {
              // The first pair spells out its type so that the list's element type can be deduced;
              // the bare braces after it convert to that type.
              for (const auto& [a, b] : {std::pair<Vector2, Vector2>{{32, 8}, {32, 24}},
                                         {{32, 40}, {32, 56}},
                                         {{8, 32}, {24, 32}},
                                         {{40, 32}, {56, 32}}}) {
                  s.Line(a, b, 2.5f, WHITE);
              }
          }}},
        {"hit_marker",
         {64,
          [](Sprite& s) {
              for (const auto& [a, b] : {std::pair<Vector2, Vector2>{{14, 14}, {26, 26}},
                                         {{50, 14}, {38, 26}},
                                         {{14, 50}, {26, 38}},
                                         {{50, 50}, {38, 38}}}) {
                  s.Line(a, b, 3.0f, WHITE);
              }
          }}},
        {"scope_reticle",
         {256,
          [](Sprite& s) {
              // The order matters: black everywhere, then a hole through it, then the rim and
              // cross lines. Punching the hole last would wipe out the part of the cross inside
              // it.
              s.Fill(BLACK);
              s.FillCircle(128, 128, 120, {0, 0, 0, 0});
              s.FillCircle(128, 128, 120, BLACK, 4);
              s.Line({8, 128}, {248, 128}, 1.5f, BLACK);
              s.Line({128, 8}, {128, 248}, 1.5f, BLACK);
              s.FillCircle(128, 128, 2.5f, RED);
          }}},
        {"icon_rifle",
         {64,
          [](Sprite& s) {
              s.FillRect(4, 26, 52, 32, WHITE);   // barrel and receiver
              s.FillRect(52, 28, 62, 30, WHITE);  // muzzle
              s.FillRect(4, 24, 14, 38, WHITE);   // stock
              s.FillRect(26, 32, 32, 44, WHITE);  // magazine
              s.FillRect(18, 32, 22, 40, WHITE);  // grip
              s.FillRect(24, 22, 38, 26, WHITE);  // sight rail
          }}},
        {"icon_pistol",
         {64,
          [](Sprite& s) {
              s.FillRect(12, 20, 52, 30, WHITE);
              s.FillRect(14, 30, 26, 50, WHITE);
              s.FillCircle(30, 34, 4, WHITE, 1.5f);
          }}},
        {"icon_grenade",
         {64,
          [](Sprite& s) {
              s.FillCircle(32, 38, 18, WHITE);
              s.FillRect(26, 14, 38, 22, WHITE);
              s.FillCircle(44, 14, 5, WHITE, 2);
          }}},
        {"heart",
         {64,
          [](Sprite& s) {
              s.FillCircle(22, 24, 12, RED);
              s.FillCircle(42, 24, 12, RED);
              for (int row = 0; row < 24; ++row) {
                  // The rows narrow to a point below the two discs. Row 0 has a half-width of 22
                  // and so spans 10 to 54, exactly the outer edges of the discs; row 23 has less
                  // than 1 left.
                  const float half = 22.0f * (1.0f - static_cast<float>(row) / 24.0f);
                  s.FillRect(32 - half, 26.0f + row, 32 + half, 27.0f + row, RED);
              }
          }}},
        {"skull",
         {64,
          [](Sprite& s) {
              s.FillCircle(32, 28, 20, WHITE);
              s.FillRect(22, 40, 42, 54, WHITE);
              // Opaque black paints over the white head and leaves it solid; only a colour with
              // zero alpha would cut through.
              s.FillCircle(24, 28, 6, BLACK);
              s.FillCircle(40, 28, 6, BLACK);
              s.FillRect(28, 46, 30, 54, GREY);
              s.FillRect(34, 46, 36, 54, GREY);
          }}},
    };
    return RECIPES;
}

// Takes the signed distance in pixels from the shape's edge to the pixel's centre, positive
// inside. The edge becomes a ramp one pixel wide: -0.5 gives 0, 0 gives 0.5, and 0.5 or more gives
// 1.
float Coverage(float distanceInside) {
    return Math::Clamp01(distanceInside + 0.5f);
}

}  // namespace

// Leaves _paint empty, so reading such a sprite returns whatever has been drawn on it so far.
Sprite::Sprite(std::string id, int width, int height)
    : Asset(std::move(id)),
      _width(width),
      _height(height),
      _pixels(static_cast<size_t>(width * height * 4), 0) {}

Sprite::Sprite(std::string id, int width, int height, Painter paint) : Sprite(std::move(id), width, height) {
    _paint = std::move(paint);
}

void Sprite::Paint() const {
    // Reading is const and may first happen on several threads at once: one of them draws while
    // the others wait for it to finish, and later calls pass straight through.
    std::call_once(_painted, [this] {
        if (!_paint) return;
        // Drawing writes the pixels straight, never through Pixels(), so it cannot come back here.
        Painter paint = std::move(_paint);
        // A moved-from std::function may still hold something. PaintFirst tests _paint, and a
        // leftover value would send the painter's first stroke back into Paint, entering the same
        // once flag while it is still running.
        _paint = nullptr;
        paint(const_cast<Sprite&>(*this));
    });
}

void Sprite::PaintFirst() {
    // While its painter runs it is already taken, so the painter's own strokes land directly.
    if (_paint) Paint();
}

// The reference is good for the sprite's lifetime and shows later strokes too, since the buffer is
// not resized after construction.
const std::vector<uint8_t>& Sprite::Pixels() const {
    Paint();
    return _pixels;
}

// The prefix is optional on input but always present in the asset's id, so "heart" and
// "sprite:heart" yield the same id. Each call makes a separate sprite with its own pixels.
std::shared_ptr<const Sprite> Sprite::Generate(std::string_view name) {
    if (name.starts_with("sprite:")) name.remove_prefix(7);
    const auto found = Recipes().find(name);
    if (found == Recipes().end()) throw ContentError("no sprite named '" + std::string(name) + "'");
    return std::make_shared<Sprite>("sprite:" + std::string(name), found->second.Size, found->second.Size,
                                    found->second.Paint);
}

// Names come without the "sprite:" prefix and in the map's sorted order.
std::vector<std::string> Sprite::GeneratorNames() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Recipes()) names.push_back(name);
    return names;
}

Color Sprite::PixelAt(int x, int y) const {
    // Checked before Paint, so a read outside the image doesn't trigger the drawing.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color(0.0f);
    Paint();
    const uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Composites the colour over the pixel, with coverage scaling its alpha. Pixels outside the image
// are dropped here, so shapes may hang over the edges. It doesn't call PaintFirst itself; the
// public drawing methods have done so before their loops.
void Sprite::Blend(int x, int y, Color colour, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0.0f) return;
    uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
    const Color below = Color(p[0], p[1], p[2], p[3]) / 255.0f;
    const float alpha = colour.w * coverage;
    const float outAlpha = alpha + below.w * (1.0f - alpha);
    // Stored colours are not premultiplied by alpha, hence the division: white at alpha 0.5 over
    // an empty pixel gives 0.5 / 0.5 = 1 and stays white instead of turning grey. When both alphas
    // are 0 there is nothing to divide by.
    const Vector3 rgb = outAlpha > 0.0f
                            ? (Vector3(colour) * alpha + Vector3(below) * below.w * (1.0f - alpha)) / outAlpha
                            : Vector3(0.0f);
    const Color result(rgb, outAlpha);
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::lround(Math::Clamp01(result[c]) * 255.0f));
}

// Overwrites all four channels without blending, so a transparent colour clears the image.
void Sprite::Fill(Color colour) {
    PaintFirst();
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<uint8_t>(std::lround(Math::Clamp01(colour[c]) * 255.0f));
        }
    }
}

void Sprite::FillRect(float x0, float y0, float x1, float y1, Color colour) {
    PaintFirst();
    // Rounding outwards visits pixels that are only partly covered. In the heart's row 1 the left
    // edge is at about 10.917: pixel 10 has its centre 0.417 outside, which gives coverage 0.083,
    // just the sliver it holds.
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const float inside = std::min({cx - x0, x1 - cx, cy - y0, y1 - cy});
            Blend(x, y, colour, Coverage(inside));
        }
    }
}

void Sprite::FillCircle(float cx, float cy, float radius, Color colour, float thickness) {
    PaintFirst();
    const bool clear = colour.w == 0.0f;
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y) {
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float inside = radius - d;
            // The ring grows inwards from the radius: radius 30 with thickness 3 fills distances
            // 27 to 30. The nearer of the two edges decides the coverage.
            if (thickness > 0.0f) inside = std::min(inside, d - (radius - thickness));
            // Blending a colour of alpha 0 would change nothing, so a hole scales down the
            // existing alpha and keeps the RGB. It bypasses Blend and therefore needs its own
            // bounds check.
            if (clear && inside > -0.5f && x >= 0 && y >= 0 && x < _width && y < _height) {
                // A transparent disc punches a hole instead of blending.
                uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
                p[3] = static_cast<uint8_t>(std::lround(p[3] * (1.0f - Coverage(inside))));
            } else if (!clear) {
                Blend(x, y, colour, Coverage(inside));
            }
        }
    }
}

void Sprite::Line(Vector2 from, Vector2 to, float width, Color colour) {
    PaintFirst();
    const Vector2 low = glm::min(from, to) - width;
    const Vector2 high = glm::max(from, to) + width;
    const Vector2 along = to - from;
    // The floor keeps a line whose ends coincide from dividing by zero; it then comes out as a dot
    // of diameter `width`.
    const float length2 = std::max(glm::dot(along, along), 1e-6f);
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y) {
        for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
            const Vector2 p(x + 0.5f, y + 0.5f);
            // Finds the nearest point on the segment; clamping t to its ends gives round caps. A
            // vertical line at x = 32 of width 2.5 covers columns 30 to 33 by 0.25, 1, 1 and 0.25,
            // which adds up to 2.5.
            const float t = Math::Clamp01(glm::dot(p - from, along) / length2);
            const float d = glm::length(p - (from + along * t));
            Blend(x, y, colour, Coverage(width * 0.5f - d));
        }
    }
}

}  // namespace engine
