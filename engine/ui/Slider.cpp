/*
 * Keeps one number within a range and mirrors it in the anchors of a fill and a handle. Code,
 * presses, drags and key steps all end in Set, which constrains the value, stores it, moves the
 * visuals and only then raises the event, so listeners read the new state. The pointer path first
 * turns a screen position into a fraction of the slider's rectangle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works, as both differences are negative:
    // from 10 to 0, the value 7.5 gives 0.25.
    if (MaxValue == MinValue) return 0.0f;
    return std::clamp((_value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(MinValue + (MaxValue - MinValue) * normalized);
}

// The stored value can be filled in without Set, so it is constrained and shown here, without an
// event.
void Slider::Awake() {
    Set(_value, false);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    data.UseDragThreshold = false;
    FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data);
}

void Slider::Set(float value, bool notify) {
    const float constrained = Constrain(value);
    const bool changed = constrained != _value;
    _value = constrained;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(_value);
}

float Slider::Constrain(float value) const {
    // NaN would pass through the clamp, so the old value stands.
    if (std::isnan(value)) return _value;
    const float low = std::min(MinValue, MaxValue);
    const float high = std::max(MinValue, MaxValue);
    value = std::clamp(value, low, high);
    return WholeNumbers ? std::round(value) : value;
}

void Slider::FollowPointer(const PointerEventData& data) {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Rect area = rect->ScreenRect();
    const float length = IsHorizontal() ? area.Width() : area.Height();
    if (length <= 0.0f) return;
    const float along = IsHorizontal() ? data.Position.x - area.Min.x : data.Position.y - area.Min.y;
    const float normalized = std::clamp(along / length, 0.0f, 1.0f);
    SetNormalizedValue(IsReversed() ? 1.0f - normalized : normalized);
}

bool Slider::Step(bool horizontal, int towards) {
    if (horizontal != IsHorizontal() || towards == 0) return false;
    const float step = WholeNumbers ? 1.0f : (MaxValue - MinValue) * 0.1f;
    // Steps follow the screen: at 0.5 of 0..1, right on a RightToLeft slider gives 0.4.
    const float sign = (towards > 0) != IsReversed() ? 1.0f : -1.0f;
    SetValue(_value + sign * step);
    return true;
}

void Slider::UpdateVisuals() const {
    const float normalized = NormalizedValue();
    const int axis = IsHorizontal() ? 0 : 1;
    if (RectTransform* fill = FillRect.Get()) {
        // At 0.3 a reversed fill spans the anchors 0.7 to 1.
        fill->AnchorMin[axis] = IsReversed() ? 1.0f - normalized : 0.0f;
        fill->AnchorMax[axis] = IsReversed() ? 1.0f : normalized;
    }
    if (RectTransform* handle = HandleRect.Get()) {
        const float at = IsReversed() ? 1.0f - normalized : normalized;
        handle->AnchorMin[axis] = at;
        handle->AnchorMax[axis] = at;
    }
}

bool Slider::IsHorizontal() const {
    return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
}

bool Slider::IsReversed() const {
    return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
}

}  // namespace engine
