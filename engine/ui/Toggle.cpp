/*
 * Keeps an on/off state, its checkmark and its event in step; the state is stored before listeners
 * hear of it.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Awake() {
    Set(_isOn, false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != _isOn;
    _isOn = on;
    if (Graphic* checkmark = Checkmark.Get()) checkmark->SetEnabled(on);
    if (changed && notify) OnValueChanged.Invoke(on);
}

}  // namespace engine
