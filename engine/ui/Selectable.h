#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// A control the player can operate (button, slider, toggle, joystick).
class Selectable : public Behaviour {
public:
    bool Interactable = true;

    // Interactable, active and enabled, and no canvas group above turns interaction off.
    bool IsInteractable() const;

protected:
    Selectable() = default;
};

}  // namespace engine
