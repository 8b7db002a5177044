#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Vector.h"

namespace engine {

// An image for the UI and for sprite renderers: RGBA pixels, 8 bits a channel, rows from the top.
// The game's icons are drawn by code when first needed.
class Sprite final : public Asset {
public:
    Sprite(std::string id, int width, int height);

    // "icon_rifle", "icon_pistol", "icon_grenade", "crosshair", "scope_reticle", "hit_marker",
    // "circle", "ring", "white", "button", "joystick_base", "joystick_knob", "heart", "skull"
    // (also with the "sprite:" prefix). Throws ContentError otherwise.
    static std::shared_ptr<const Sprite> Generate(std::string_view name);
    static std::vector<std::string> GeneratorNames();

    int Width() const { return _width; }
    int Height() const { return _height; }
    // World units per pixel when drawn in the scene: 100 pixels make one unit.
    float PixelsPerUnit() const { return 100.0f; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Channels 0..1; outside the image transparent black.
    Color PixelAt(int x, int y) const;

    // Drawing, used by the generators. Coordinates in pixels, shapes antialiased by coverage.
    void Fill(Color colour);
    void FillRect(float x0, float y0, float x1, float y1, Color colour);
    // A disc, or a ring when `thickness` is above zero.
    void FillCircle(float cx, float cy, float radius, Color colour, float thickness = 0.0f);
    void Line(Vector2 from, Vector2 to, float width, Color colour);

private:
    void Blend(int x, int y, Color colour, float coverage);

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
