#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue, set by code or by pressing and dragging along the
// slider. OnValueChanged fires whenever the value changes, also when code sets it;
// SetValueWithoutNotify changes it quietly. The fill stretches from the start to the value and
// the handle sits at the value (both through their anchors).
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    SceneEvent<float> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at MinValue, 1 at MaxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    // One step of keys or a pad along the slider, towards +1 (right or up on the screen) or -1:
    // one whole number, or a tenth of the range. False when the slider runs along the other
    // screen axis and nothing moved.
    bool Step(bool horizontal, int towards);

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    friend class UiTypeRegistration;

    void Set(float value, bool notify);
    float Constrain(float value) const;
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals() const;
    bool IsHorizontal() const;
    bool IsReversed() const;

    float _value = 0.0f;
};

}  // namespace engine
