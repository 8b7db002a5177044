/*
 * Rasterises a fixed range of characters, one pixel size at a time, into a single bitmap and keeps
 * their metrics. Asking for a size bakes it on first use and yields the index for looking up its
 * glyphs; sizes are only appended here, so earlier indices keep their meaning. The texture is
 * brought up to date with the bitmap when it is requested.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr char32_t FIRST_CODE = 32;
constexpr char32_t LAST_CODE = 255;
constexpr int CODE_COUNT = static_cast<int>(LAST_CODE - FIRST_CODE + 1);

}  // namespace

FontAtlas::FontAtlas(const std::string& path, int atlasSize)
    : _atlasSize(atlasSize), _bitmap(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the font " + path);
    // stb_truetype keeps a pointer to these bytes, so they must stay in place as long as the font
    // is used.
    _fontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (_fontData.empty() ||
        !stbtt_InitFont(&_font, _fontData.data(), stbtt_GetFontOffsetForIndex(_fontData.data(), 0))) {
        throw std::runtime_error(path + " is not a TrueType font");
    }
    if (!stbtt_PackBegin(&_pack, _bitmap.data(), atlasSize, atlasSize, 0, 1, nullptr)) {
        throw std::runtime_error("cannot start the font atlas");
    }
    stbtt_PackSetOversampling(&_pack, 1, 1);
}

FontAtlas::~FontAtlas() {
    stbtt_PackEnd(&_pack);
}

int FontAtlas::SizeIndex(float pixels) {
    // Whole sizes make the exact comparison below reliable and limit how many are baked: 13.4
    // becomes 13, 3 becomes 6 and 200 becomes 160.
    const float wanted = std::clamp(std::round(pixels), 6.0f, 160.0f);
    for (size_t i = 0; i < _sizes.size(); ++i) {
        if (_sizes[i].Pixels == wanted) return static_cast<int>(i);
    }
    if (Bake(wanted)) return static_cast<int>(_sizes.size() - 1);
    if (_sizes.empty()) throw std::runtime_error("the font atlas cannot hold any size");
    // The nearest baked size stands in. At equal distance the one baked first wins: with 12 and
    // then 20 baked, 16 gets 12.
    const auto nearest = std::min_element(_sizes.begin(), _sizes.end(), [&](const auto& a, const auto& b) {
        return std::abs(a.Pixels - wanted) < std::abs(b.Pixels - wanted);
    });
    return static_cast<int>(nearest - _sizes.begin());
}

const GlyphMetrics* FontAtlas::Glyph(int sizeIndex, char32_t codePoint) const {
    if (codePoint < FIRST_CODE || codePoint > LAST_CODE) return nullptr;
    return &_sizes[static_cast<size_t>(sizeIndex)].Glyphs[codePoint - FIRST_CODE];
}

bool FontAtlas::Bake(float pixels) {
    std::vector<stbtt_packedchar> packed(CODE_COUNT);
    if (!stbtt_PackFontRange(&_pack, _fontData.data(), 0, pixels, static_cast<int>(FIRST_CODE), CODE_COUNT,
                             packed.data())) {
        Log::Warning("the font atlas is full; text of " + std::to_string(static_cast<int>(pixels)) +
                     " pixels uses the nearest size");
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&_font, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_font, &ascent, &descent, &gap);
    // The font's descent is negative, so it is negated into a positive depth. At 24 pixels, ascent
    // 1500, descent -500 and gap 100 give a scale of 0.012, and so 18, 6 and 25.2.
    BakedSize size{pixels,
                   static_cast<float>(ascent) * scale,
                   -static_cast<float>(descent) * scale,
                   static_cast<float>(ascent - descent + gap) * scale,
                   {}};
    const float texel = 1.0f / static_cast<float>(_atlasSize);
    for (const stbtt_packedchar& c : packed) {
        GlyphMetrics glyph;
        // stb_truetype measures y downwards from the baseline, while here it runs upwards: yoff
        // -10 and yoff2 2 give a bottom of -2 and a top of 10.
        glyph.Quad = {{c.xoff, -c.yoff2}, {c.xoff2, -c.yoff}};
        // The atlas' first row is the texture's v = 0: the glyph's top edge.
        glyph.Uv = {{static_cast<float>(c.x0) * texel, static_cast<float>(c.y1) * texel},
                    {static_cast<float>(c.x1) * texel, static_cast<float>(c.y0) * texel}};
        glyph.Advance = c.xadvance;
        size.Glyphs.push_back(glyph);
    }
    _sizes.push_back(std::move(size));
    _dirty = true;
    return true;
}

void FontAtlas::Upload() {
    // Several sizes baked since the last upload cost a single transfer.
    if (!_dirty) return;
    if (!_texture) {
        _texture = std::make_unique<Texture>(_atlasSize, _atlasSize, Texture::Format::Red, _bitmap, false);
    } else {
        _texture->Update(_bitmap);
    }
    _dirty = false;
}

const Texture& FontAtlas::GetTexture() {
    Upload();
    return *_texture;
}

}  // namespace engine
