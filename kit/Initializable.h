#pragma once

#include "engine/core/Behaviour.h"

namespace Tessivar {

// A component that loads its state before any component's first frame, when the kit's
// bootstrap asks it to.
class Initializable : public engine::Behaviour {
public:
    virtual void Initialize() = 0;

protected:
    Initializable() = default;
};

}  // namespace Tessivar
