#pragma once

#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Rect.h"

namespace engine {

class FontAtlas;
class LocalAdvertService;
class QuadBatch;

// The local advert service's house advert, drawn over everything while it shows, with a close
// button in the top right corner that a click or a tap closes it with.
class HouseAdvertOverlay {
public:
    HouseAdvertOverlay(QuadBatch& batch, FontAtlas& font) : _batch(batch), _font(font) {}

    // Closes the advert when the close button was pressed this frame.
    void HandleInput(LocalAdvertService& service, int width, int height) const;
    void Draw(const LocalAdvertService& service, int width, int height);

    // In screen pixels, origin bottom left.
    static Rect CloseButtonRect(int width, int height);

private:
    void Label(const char* text, const Rect& rect, float size, const Color& colour);

    QuadBatch& _batch;
    FontAtlas& _font;
    TextLayout _layout;
    std::vector<PlacedGlyph> _glyphs;
};

}  // namespace engine
