#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class FontAtlas;

// A glyph placed for drawing: its rectangle in the caller's units and its atlas corners
// (Uv.Min at the quad's lower left, Uv.Max at its upper right).
struct PlacedGlyph {
    Rect Quad;
    Rect Uv;
    Color Colour{1.0f};
};

// Breaks a label into lines that fit its rectangle's width (at spaces; explicit line breaks are
// kept), aligns them, and places each glyph. Rich text reads <color=name|#rrggbb>..</color> and
// drops <b>, <i> and <size=n> tags, which the atlas cannot show.
class TextLayout {
public:
    struct Style {
        // Height of a line's letters in the caller's units.
        float Size = 14.0f;
        // The atlas size to draw with (pixels on screen for crisp screen text).
        float BakePixels = 14.0f;
        TextAnchor Alignment = TextAnchor::UpperLeft;
        bool RichText = true;
        Color Colour{1.0f};
    };

    // Appends to `out`; reuse it between labels to keep frames free of allocation.
    void Arrange(FontAtlas& atlas, std::string_view text, const Rect& rect, const Style& style,
                 std::vector<PlacedGlyph>& out);

private:
    struct Letter {
        char32_t Code;
        Color Colour;
        float Advance;
    };

    void Decode(std::string_view text, const Style& style);
    void BreakLines(float width);
    float LineWidth(size_t first, size_t last) const;

    std::vector<Letter> _letters;
    // [first, last) letter ranges.
    std::vector<std::pair<size_t, size_t>> _lines;
    std::vector<Color> _colourStack;
    int _size = 0;
    float _scale = 1.0f;
    FontAtlas* _atlas = nullptr;
};

}  // namespace engine
