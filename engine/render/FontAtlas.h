#pragma once

#include <stb_truetype.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

// One glyph at one baked size, in that size's pixels: where it sits from the pen on the
// baseline (y up), how far the pen moves, and where it lies in the atlas (0..1).
struct GlyphMetrics {
    Rect Quad;
    Rect Uv;
    float Advance = 0.0f;
};

// A TrueType font baked into one single-channel texture at every pixel size asked for. New sizes
// are packed beside the earlier ones (nothing moves), and the texture follows on the next
// Upload. When the atlas is full the nearest baked size stands in.
class FontAtlas {
public:
    // The font the UI uses when a label names none.
    static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error when the file cannot be read or is not a font.
    explicit FontAtlas(const std::string& path = DEFAULT_FONT_PATH, int atlasSize = 2048);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The index of the baked size closest to `pixels` (rounded, 6..160), baking it first if need be.
    int SizeIndex(float pixels);
    float BakedPixels(int sizeIndex) const { return _sizes[static_cast<size_t>(sizeIndex)].Pixels; }
    // Ascent (up from the baseline), descent (down, positive) and line height in baked pixels.
    float Ascent(int sizeIndex) const { return _sizes[static_cast<size_t>(sizeIndex)].Ascent; }
    float Descent(int sizeIndex) const { return _sizes[static_cast<size_t>(sizeIndex)].Descent; }
    float LineHeight(int sizeIndex) const { return _sizes[static_cast<size_t>(sizeIndex)].LineHeight; }
    // Nullptr for code points the atlas does not hold (outside Latin-1).
    const GlyphMetrics* Glyph(int sizeIndex, char32_t codePoint) const;

    // Sends newly baked sizes to the texture.
    void Upload();
    const Texture& GetTexture();

private:
    struct BakedSize {
        float Pixels;
        float Ascent;
        float Descent;
        float LineHeight;
        std::vector<GlyphMetrics> Glyphs;  // first Printable..LastCode
    };

    bool Bake(float pixels);

    std::vector<unsigned char> _fontData;
    stbtt_fontinfo _font{};
    stbtt_pack_context _pack{};
    int _atlasSize;
    std::vector<uint8_t> _bitmap;
    std::vector<BakedSize> _sizes;
    std::unique_ptr<Texture> _texture;
    bool _dirty = true;
};

}  // namespace engine
