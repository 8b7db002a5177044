#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that game code can switch on and off. Disabled behaviours get no per-frame calls.
class Behaviour : public Component {
public:
    bool Enabled() const { return EnabledSelf(); }
    void SetEnabled(bool enabled) { SetEnabledSelf(enabled); }
};

}  // namespace engine
