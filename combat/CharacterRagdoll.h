#pragma once

#include <vector>

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Rigidbody;
}

// The bones of a character: kinematic while the animation carries them, simulated once dead.
class CharacterRagdoll : public engine::Behaviour {
public:
    // Gathers every rigid body on the character and below it (set-up time).
    void FindRigidbodies();
    // Gravity on, kinematic off: physics moves the bones from now on.
    void TurnOn();
    void TurnOff();
    // An instant push of direction × power on every bone.
    void ThroughTo(engine::Vector3 direction, float power);

    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }

private:
    friend class CombatRegistration;

    void Switch(bool simulated);

    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
};
