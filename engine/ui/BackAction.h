#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;

// What "back" means on a panel worked with keys or a pad: while the event system's selection
// lies on this object or below it, the back button clicks Target (the nearest such panel wins),
// so a dialog's back is its cancel and a result screen's back leads to the menu.
class BackAction : public Behaviour {
public:
    Ref<engine::Button> Target;
};

}  // namespace engine
