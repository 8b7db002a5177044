#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {

class FontAtlas;
class Text;

// Keeps each label's laid-out glyphs between frames: a score, a name or an ammo count changes
// now and then but is drawn every frame. A label is laid out anew when its text, rectangle or
// style changed, its opacity aside: the glyphs come out opaque and the caller scales their alpha,
// so a label fading with distance keeps its layout.
class TextLayoutCache {
public:
    const std::vector<PlacedGlyph>& Glyphs(const Text& label, FontAtlas& atlas, std::string_view text,
                                           const Rect& rect, const TextLayout::Style& style);
    // Ends a frame; labels not drawn for a while are forgotten.
    void NextFrame();
    size_t Size() const { return _entries.size(); }

    static constexpr uint64_t FORGET_FRAMES = 300;

private:
    struct Entry {
        std::string Text;
        Rect Area;
        TextLayout::Style Style;
        std::vector<PlacedGlyph> Glyphs;
        uint64_t UsedFrame = 0;
    };

    static bool SameStyle(const TextLayout::Style& a, const TextLayout::Style& b);

    TextLayout _layout;
    std::unordered_map<const engine::Text*, Entry> _entries;
    uint64_t _frame = 0;
};

}  // namespace engine
