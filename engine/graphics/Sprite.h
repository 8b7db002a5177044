#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Vector.h"

namespace engine {

// An image for the UI and for sprite renderers: RGBA pixels, 8 bits a channel, rows from the top.
// The game's icons are drawn by code when their pixels are first read, so a run that draws
// nothing (headless) only learns their sizes.
class Sprite final : public Asset {
public:
    using Painter = std::function<void(Sprite&)>;

    // Transparent black.
    Sprite(std::string id, int width, int height);
    // Painted by `paint` on the first read of its pixels.
    Sprite(std::string id, int width, int height, Painter paint);

    // "icon_rifle", "icon_pistol", "icon_grenade", "crosshair", "scope_reticle", "hit_marker",
    // "circle", "ring", "white", "button", "joystick_base", "joystick_knob", "heart", "skull"
    // (also with the "sprite:" prefix). Throws ContentError otherwise.
    static std::shared_ptr<const Sprite> Generate(std::string_view name);
    static std::vector<std::string> GeneratorNames();

    int Width() const { return _width; }
    int Height() const { return _height; }
    // World units per pixel when drawn in the scene: 100 pixels make one unit.
    float PixelsPerUnit() const { return 100.0f; }
    const std::vector<uint8_t>& Pixels() const;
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
    void Paint() const;
    // Strokes drawn from outside go over the painted picture, never under it.
    void PaintFirst();

    int _width;
    int _height;
    mutable std::once_flag _painted;
    mutable Painter _paint;
    mutable std::vector<uint8_t> _pixels;
};

}  // namespace engine
