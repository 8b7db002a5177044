#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite, or a plain colour without one, over the element's rectangle. A filled image shows
// FillAmount of it: from the left (origin 0) or right (1) for Horizontal, from the bottom (0) or
// top (1) for Vertical, and for Radial360 a sweep around the centre starting at the bottom (0),
// right (1), top (2) or left (3).
class Image : public Graphic {
public:
    // Any sprite asset; the renderer decides how to draw it.
    std::shared_ptr<const Asset> Sprite;
    ImageType DrawType = ImageType::Simple;
    FillMethod Method = FillMethod::Radial360;
    int FillOrigin = 0;
    bool FillClockwise = true;

    bool IsFilled() const { return DrawType == ImageType::Filled; }
    float FillAmount() const { return _fillAmount; }
    // Kept within 0..1; not-a-number reads as 0.
    void SetFillAmount(float amount);

    // The part of `rect` a linear fill shows; the whole rect for simple and radial images.
    Rect FilledRect(const Rect& rect) const;
    // Radial fill: where the sweep starts, in degrees counter-clockwise from +x, and its signed
    // extent (negative when clockwise).
    float RadialStartAngle() const;
    float RadialSweep() const { return (FillClockwise ? -360.0f : 360.0f) * _fillAmount; }

private:
    friend class UiTypeRegistration;

    float _fillAmount = 1.0f;
};

}  // namespace engine
