/*
 * Works out what part of an image a fill shows, as a cut rectangle for linear fills and a start
 * angle for radial ones.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // Not-a-number is tested first because it compares false with both bounds and would pass
    // through the clamp.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledRect(const Rect& rect) const {
    if (!IsFilled() || Method == FillMethod::Radial360) return rect;
    Rect filled = rect;
    const bool fromFar = FillOrigin == 1;
    if (Method == FillMethod::Horizontal) {
        const float width = rect.Width() * _fillAmount;
        // With x from 10 to 50 and an amount of 0.25 the width is 10: origin 1 keeps 40 to 50, any
        // other 10 to 20.
        if (fromFar) {
            filled.Min.x = rect.Max.x - width;
        } else {
            filled.Max.x = rect.Min.x + width;
        }
    } else {
        const float height = rect.Height() * _fillAmount;
        if (fromFar) {
            filled.Min.y = rect.Max.y - height;
        } else {
            filled.Max.y = rect.Min.y + height;
        }
    }
    return filled;
}

float Image::RadialStartAngle() const {
    static constexpr float START[] = {270.0f, 0.0f, 90.0f, 180.0f};
    return START[std::clamp(FillOrigin, 0, 3)];
}

}  // namespace engine
