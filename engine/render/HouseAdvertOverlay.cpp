/*
 * Draws a full-screen advert panel through the shared quad batch and closes it when its button is
 * pressed. Input and drawing both take the button from CloseButtonRect, so the area that reacts is
 * the area shown. Quads are queued from back to front: backdrop, banner, texts, then the button
 * and its letter.
 */
#include "engine/render/HouseAdvertOverlay.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/QuadBatch.h"

namespace engine {
namespace {

const Rect NO_UV{{0.0f, 0.0f}, {1.0f, 1.0f}};

// Without a current input system nothing counts as pressed. Touches count only in the frame they
// begin, so a finger sliding onto the button does not close the advert.
bool PressedInside(const Rect& rect) {
    if (!InputSystem::CurrentOrNull()) return false;
    if (Input::GetMouseButtonDown(0) && rect.Contains(Input::MousePosition())) return true;
    for (const Touch& touch : Input::Touches()) {
        if (touch.Phase == TouchPhase::Began && rect.Contains(touch.Position)) return true;
    }
    return false;
}

}  // namespace

Rect HouseAdvertOverlay::CloseButtonRect(int width, int height) {
    // Nine percent of the shorter side, but at least 44 pixels: 1920 by 1080 gives 97.2, while 400
    // by 300 would give 27 and so gets 44.
    const float side = std::max(44.0f, 0.09f * static_cast<float>(std::min(width, height)));
    const float margin = side * 0.4f;
    const Vector2 topRight(static_cast<float>(width) - margin, static_cast<float>(height) - margin);
    return {topRight - Vector2(side), topRight};
}

void HouseAdvertOverlay::HandleInput(LocalAdvertService& service, int width, int height) const {
    if (service.HouseAdvertShowing() && PressedInside(CloseButtonRect(width, height))) service.Close();
}

void HouseAdvertOverlay::Draw(const LocalAdvertService& service, int width, int height) {
    if (!service.HouseAdvertShowing()) return;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float unit = std::min(w, h) / 10.0f;
    // One unit is one pixel with the origin at the bottom left, the same space CloseButtonRect
    // uses.
    _batch.Begin(glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f), BlendMode::Alpha);
    _batch.Quad(Rect{{0.0f, 0.0f}, {w, h}}, NO_UV, Color(0.07f, 0.09f, 0.13f, 1.0f), QuadMode::Plain);
    const Rect banner{{w * 0.1f, h * 0.45f}, {w * 0.9f, h * 0.75f}};
    _batch.Quad(banner, NO_UV, Color(0.85f, 0.45f, 0.12f, 1.0f), QuadMode::Plain);
    Label("HOUSE ADVERT", banner, unit * 1.1f, Color(1.0f));
    const bool rewarded = service.CurrentlyShowing() == LocalAdvertService::Showing::Rewarded;
    Label(rewarded ? "Watch to the end for your reward" : "Thanks for playing",
          Rect{{0.0f, h * 0.25f}, {w, h * 0.42f}}, unit * 0.5f, Color(0.85f, 0.88f, 0.92f, 1.0f));
    const Rect close = CloseButtonRect(width, height);
    _batch.Quad(close, NO_UV, Color(0.92f, 0.92f, 0.92f, 1.0f), QuadMode::Plain);
    Label("X", close, close.Height() * 0.7f, Color(0.1f, 0.1f, 0.1f, 1.0f));
    _batch.Flush();
}

// Baking at the drawn size avoids scaling the glyphs, apart from the atlas's own rounding and
// limits. The glyph list is a member so its storage is reused from label to label.
void HouseAdvertOverlay::Label(const char* text, const Rect& rect, float size, const Color& colour) {
    TextLayout::Style style;
    style.Size = size;
    style.BakePixels = size;
    style.Alignment = TextAnchor::MiddleCenter;
    style.RichText = false;
    style.Colour = colour;
    _glyphs.clear();
    _layout.Arrange(_font, text, rect, style, _glyphs);
    for (const PlacedGlyph& glyph : _glyphs) _batch.Quad(glyph.Quad, glyph.Uv, glyph.Colour, QuadMode::Glyph);
}

}  // namespace engine
