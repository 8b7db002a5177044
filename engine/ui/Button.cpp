#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData& data) {
    if (_pressed || !IsInteractable()) return;
    _pressed = true;
    _pointerId = data.PointerId;
    OnPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    if (_pressed && data.PointerId == _pointerId) Release();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) OnClick.Invoke();
}

void Button::OnDisable() {
    if (_pressed) Release();
}

void Button::Release() {
    _pressed = false;
    OnRelease.Invoke();
}

}  // namespace engine
