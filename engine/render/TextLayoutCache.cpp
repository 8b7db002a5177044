/*
 * Glyphs looks up an entry by the label's address, compares the stored inputs with the new ones
 * and runs the shared layout only on a difference. NextFrame advances the clock that dates each
 * use.
 */
#include "engine/render/TextLayoutCache.h"

namespace engine {

const std::vector<PlacedGlyph>& TextLayoutCache::Glyphs(const Text& label, FontAtlas& atlas,
                                                        std::string_view text, const Rect& rect,
                                                        const TextLayout::Style& style) {
    TextLayout::Style opaque = style;
    // Alpha is fixed before comparing, so a fade alone never differs.
    opaque.Colour.w = 1.0f;
    auto [found, added] = _entries.try_emplace(&label);
    Entry& entry = found->second;
    entry.UsedFrame = _frame;
    if (added || entry.Text != text || entry.Area.Min != rect.Min || entry.Area.Max != rect.Max ||
        !SameStyle(entry.Style, opaque)) {
        entry.Text.assign(text);
        entry.Area = rect;
        entry.Style = opaque;
        entry.Glyphs.clear();
        _layout.Arrange(atlas, text, rect, opaque, entry.Glyphs);
    }
    return entry.Glyphs;
}

void TextLayoutCache::NextFrame() {
    ++_frame;
    if (_frame % FORGET_FRAMES != 0) return;
    // Sweeps run every 300 frames: an entry last used at frame 10 survives the one at 300 and goes
    // at 600.
    std::erase_if(_entries, [this](const auto& e) { return e.second.UsedFrame + FORGET_FRAMES < _frame; });
}

bool TextLayoutCache::SameStyle(const TextLayout::Style& a, const TextLayout::Style& b) {
    return a.Size == b.Size && a.BakePixels == b.BakePixels && a.Alignment == b.Alignment &&
           a.RichText == b.RichText && a.Colour == b.Colour;
}

}  // namespace engine
