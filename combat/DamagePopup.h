#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

// A damage number that rises, drifts sideways and vanishes after its lifetime.
class DamagePopup : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    friend class CombatRegistration;

    float _destroyTime = 1.0f;
    engine::Ref<engine::Transform> _placement;
    engine::Vector3 _offset{0.0f};
};
