#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Fixed: the base stays where the layout puts it. Variable: the base jumps to where the finger
// goes down.
enum class JoystickType { Fixed, Variable };

// An on-screen stick. The finger that goes down on it drives it until that finger goes up (other
// fingers are ignored meanwhile); then it snaps back to the centre. The deflection is the
// finger's offset from the base's centre in base radii, at most 1 in length, and 0 inside the
// dead zone; the handle follows it, HandleRange radii at full deflection. Without a background
// the stick's own rectangle is the base.
class Joystick : public Selectable,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    JoystickType Kind = JoystickType::Fixed;
    float HandleRange = 1.0f;
    float DeadZone = 0.0f;
    Ref<RectTransform> Background;
    Ref<RectTransform> Handle;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vector2 Direction() const { return _input; }
    bool IsHeld() const { return _held; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

private:
    RectTransform* Base() const;
    void CenterBaseOn(RectTransform& base, const Vector2& screenPosition) const;
    void Follow(const Vector2& screenPosition);
    void Reset();

    Vector2 _input{0.0f};
    bool _held = false;
    int _pointerId = 0;
};

}  // namespace engine
