/*
 * Turns one finger's press and drags into a deflection and moves the handle to match. A press
 * claims the stick by storing its pointer id, and later events count only if they carry that id,
 * until a release or disabling ends the claim. Follow measures against the base's frame at that
 * moment, so a base that jumps has to be moved before it is called.
 */
#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Joystick::OnPointerDown(PointerEventData& data) {
    if (_held || !IsInteractable()) return;
    RectTransform* base = Base();
    if (!base) return;
    _held = true;
    _pointerId = data.PointerId;
    data.UseDragThreshold = false;
    if (Kind == JoystickType::Variable) CenterBaseOn(*base, data.Position);
    Follow(data.Position);
}

void Joystick::OnDrag(PointerEventData& data) {
    if (_held && data.PointerId == _pointerId) Follow(data.Position);
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (_held && data.PointerId == _pointerId) Reset();
}

void Joystick::OnDisable() {
    Reset();
}

RectTransform* Joystick::Base() const {
    if (RectTransform* background = Background.Get()) return background;
    return GetComponent<RectTransform>();
}

void Joystick::CenterBaseOn(RectTransform& base, const Vector2& screenPosition) const {
    const RectFrame frame = base.Frame();
    const Vector2 center = frame.ToCanvas(frame.Local.Center());
    // The offset is in screen pixels but the anchored position is in the parent's units: at a
    // parent scale of 2, a finger 40 pixels away moves the base by 20.
    const Vector2 parentScale = base.ParentFrame().Scale;
    if (parentScale.x == 0.0f || parentScale.y == 0.0f) return;
    base.AnchoredPosition += (screenPosition - center) / parentScale;
}

void Joystick::Follow(const Vector2& screenPosition) {
    RectTransform* base = Base();
    if (!base) return;
    const RectFrame frame = base->Frame();
    const Vector2 radius = frame.Local.Size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) {
        _input = Vector2(0.0f);
        return;
    }
    // Each axis is divided by its own radius: on a 200 by 100 base an offset of (100, 50) gives
    // (1, 1), cut below to about (0.71, 0.71).
    Vector2 input = (frame.ToLocal(screenPosition) - frame.Local.Center()) / radius;
    const float length = glm::length(input);
    if (length < DeadZone || length == 0.0f) {
        input = Vector2(0.0f);
    } else if (length > 1.0f) {
        input /= length;
    }
    _input = input;
    if (RectTransform* handle = Handle.Get()) handle->AnchoredPosition = _input * radius * HandleRange;
}

void Joystick::Reset() {
    _held = false;
    _input = Vector2(0.0f);
    if (RectTransform* handle = Handle.Get()) handle->AnchoredPosition = Vector2(0.0f);
}

}  // namespace engine
