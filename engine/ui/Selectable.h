#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Whether keys and pads may move the event system's selection onto a control. On-screen controls
// that act while held (touch buttons, a pause button beside the pad's Start) opt out.
enum class Navigation { Automatic, None };

// A control the player can operate (button, slider, toggle, joystick).
class Selectable : public Behaviour {
public:
    bool Interactable = true;
    engine::Navigation Navigation = engine::Navigation::Automatic;

    // Interactable, active and enabled, and no canvas group above turns interaction off.
    bool IsInteractable() const;

protected:
    Selectable() = default;
};

}  // namespace engine
