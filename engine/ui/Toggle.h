#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch; a click flips it. OnValueChanged fires whenever the state changes, also
// when code sets it. The checkmark graphic is enabled exactly while the toggle is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> Checkmark;
    SceneEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void Awake() override;
    void OnPointerClick(PointerEventData& data) override;

private:
    friend class UiTypeRegistration;

    void Set(bool on, bool notify);

    bool _isOn = true;
};

}  // namespace engine
