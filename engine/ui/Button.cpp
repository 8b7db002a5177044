/*
 * Turns pointer events into press, release and click events, with one pointer holding the button
 * at a time.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData& data) {
    if (_pressed || !IsInteractable()) return;
    _pressed = true;
    _pointerId = data.PointerId;
    // Kept apart from _pointerId because the click arrives after the up event has already ended
    // the press.
    _clickPointer = data.PointerId;
    OnPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    if (_pressed && data.PointerId == _pointerId) Release();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (_clickPointer != data.PointerId) return;
    _clickPointer.reset();
    if (IsInteractable()) OnClick.Invoke();
}

void Button::Click() {
    if (IsInteractable()) OnClick.Invoke();
}

void Button::OnDisable() {
    _clickPointer.reset();
    if (_pressed) Release();
}

void Button::Release() {
    // Cleared first, so an OnRelease listener that disables the button does not release it twice.
    _pressed = false;
    OnRelease.Invoke();
}

}  // namespace engine
