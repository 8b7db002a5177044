#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"

// Removes a spawned effect (impact, explosion, casing, wreck) once it has played out.
class EffectLifetime : public engine::Behaviour {
public:
    void Start() override;

private:
    friend class CombatRegistration;

    float _lifetime = 2.0f;
};
