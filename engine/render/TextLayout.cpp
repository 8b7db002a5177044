/*
 * Arrange turns a label into placed glyphs in stages that share the object's scratch vectors.
 * Decode strips the markup and fills _letters with code, colour and advance; BreakLines then cuts
 * that array into index ranges in _lines; Arrange finally walks the ranges downwards from the top
 * line. The order matters: Decode reads _atlas, _size and _scale, and BreakLines needs finished
 * advances. Each call rebuilds the letters and lines, so one object can serve many labels in turn.
 */
#include "engine/render/TextLayout.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/render/FontAtlas.h"

namespace engine {
namespace {

struct NamedColour {
    std::string_view Name;
    Color Colour;
};

// Names are matched exactly, so a capital letter makes a name unknown.
constexpr std::array<NamedColour, 14> COLOUR_NAMES{{
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
}};

// Reads two digits per channel: ff8000 gives 1, 128/255 (about 0.5) and 0. With six digits the
// fourth channel keeps its starting value. The result is assigned only at the end, so a failure
// leaves the caller's colour untouched.
bool ParseHex(std::string_view digits, Color& colour) {
    if (digits.size() != 6 && digits.size() != 8) return false;
    Color parsed(1.0f);
    for (size_t i = 0; i < digits.size() / 2; ++i) {
        int value = 0;
        const char* begin = digits.data() + i * 2;
        const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars stops quietly at the first character that is no hex digit, so "4g" would pass
        // as 4 without the check on end.
        if (error != std::errc() || end != begin + 2) return false;
        parsed[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    colour = parsed;
    return true;
}

bool ParseColour(std::string_view value, Color& colour) {
    // The length test keeps a lone quote, which is both front and back, from being stripped.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.starts_with("#")) return ParseHex(value.substr(1), colour);
    for (const NamedColour& named : COLOUR_NAMES) {
        if (named.Name == value) {
            colour = named.Colour;
            return true;
        }
    }
    return false;
}

// One UTF-8 sequence from `text` at `i`; malformed bytes read as themselves.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // Only the lead byte has been consumed here, so after a sequence cut short by the end of the
    // text, the remaining bytes are read one by one.
    if (extra == 0 || i + static_cast<size_t>(extra) > text.size()) return lead;
    // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return code;
}

bool IsDroppedTag(std::string_view tag) {
    return tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
           tag.starts_with("size=");
}

}  // namespace

void TextLayout::Arrange(FontAtlas& atlas, std::string_view text, const Rect& rect, const Style& style,
                         std::vector<PlacedGlyph>& out) {
    if (text.empty() || style.Size <= 0.0f) return;
    _atlas = &atlas;
    _size = atlas.SizeIndex(style.BakePixels);
    // Converts baked pixels to the caller's units: a Size of 28 over a 14 pixel bake gives 2.
    _scale = style.Size / atlas.BakedPixels(_size);
    Decode(text, style);
    BreakLines(rect.Width());

    const float lineHeight = atlas.LineHeight(_size) * _scale;
    const float ascent = atlas.Ascent(_size) * _scale;
    // Full line steps lie between baselines only. Three lines of height 20, ascent 15 and descent
    // 5 take 2 * 20 + 15 + 5 = 60. BreakLines leaves at least one line, so the subtraction can't
    // wrap.
    const float blockHeight =
        static_cast<float>(_lines.size() - 1) * lineHeight + ascent + atlas.Descent(_size) * _scale;
    // The anchor is read as row * 3 + column: 5 gives row 1 and column 2, centred vertically and
    // flush right.
    const int row = static_cast<int>(style.Alignment) / 3;
    const int column = static_cast<int>(style.Alignment) % 3;
    float top = rect.Max.y;
    if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.Min.y + blockHeight;

    float baseline = top - ascent;
    for (const auto& [first, last] : _lines) {
        const float width = LineWidth(first, last);
        float pen = rect.Min.x;
        if (column == 1) pen = rect.Center().x - width * 0.5f;
        if (column == 2) pen = rect.Max.x - width;
        for (size_t i = first; i < last; ++i) {
            const Letter& letter = _letters[i];
            // Blank or missing glyphs add no quad, but the pen still moves by the advance Decode
            // stored.
            if (const GlyphMetrics* glyph = atlas.Glyph(_size, letter.Code);
                glyph && glyph->Quad.Width() > 0.0f) {
                const Vector2 origin(pen, baseline);
                out.push_back({{origin + glyph->Quad.Min * _scale, origin + glyph->Quad.Max * _scale},
                               glyph->Uv,
                               letter.Colour});
            }
            pen += letter.Advance;
        }
        baseline -= lineHeight;
    }
}

void TextLayout::Decode(std::string_view text, const Style& style) {
    _letters.clear();
    // The label's own colour is the bottom entry and is never popped, so back() is valid
    // throughout.
    _colourStack.assign(1, style.Colour);
    size_t i = 0;
    while (i < text.size()) {
        if (style.RichText && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Color colour;
                // An unreadable colour falls through, and the tag is shown as ordinary text.
                if (tag.starts_with("color=") && ParseColour(tag.substr(6), colour)) {
                    // The label's opacity also applies to coloured spans: a tag alpha of 0.5 in a
                    // label at 0.5 gives 0.25.
                    colour.w *= style.Colour.w;
                    _colourStack.push_back(colour);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" || IsDroppedTag(tag)) {
                    if (tag == "/color" && _colourStack.size() > 1) _colourStack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t code = NextCodePoint(text, i);
        const GlyphMetrics* glyph = _atlas->Glyph(_size, code);
        const float advance = glyph ? glyph->Advance * _scale : 0.0f;
        _letters.push_back({code, _colourStack.back(), advance});
    }
}

// Greedy wrapping; a width of zero or less turns it off. With advances of 10 and a width of 50,
// "aaa bbb" overflows at the second b, giving the ranges 0 to 3 and 4 to 7.
void TextLayout::BreakLines(float width) {
    _lines.clear();
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    float lineWidth = 0.0f;
    for (size_t i = 0; i < _letters.size(); ++i) {
        const char32_t code = _letters[i].Code;
        if (code == U'\n') {
            _lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            lastSpace = std::string::npos;
            lineWidth = 0.0f;
            continue;
        }
        if (code == U' ') lastSpace = i;
        lineWidth += _letters[i].Advance;
        // A space never triggers a break itself, and a word with no space before it on its line
        // runs past the width.
        if (width > 0.0f && lineWidth > width && lastSpace != std::string::npos && code != U' ') {
            _lines.emplace_back(lineStart, lastSpace);
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
            // The letters after the space, the current one included, have moved to the new line,
            // so their width is counted again.
            lineWidth = LineWidth(lineStart, i + 1);
        }
    }
    // Added even when empty, so a trailing line break still takes up a line.
    _lines.emplace_back(lineStart, _letters.size());
}

float TextLayout::LineWidth(size_t first, size_t last) const {
    float width = 0.0f;
    for (size_t i = first; i < last; ++i) width += _letters[i].Advance;
    return width;
}

}  // namespace engine
