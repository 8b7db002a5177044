#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class CharacterHealth;

// A barrel that, once set off, blows up after a short fuse: a wreck in its place, a blast that
// hurts fighters and sets off other barrels, and a scorch on the ground. It blows up only once.
class ExplosiveBarrelScript : public engine::Behaviour {
public:
    void Update() override;

    float randomTime = 0.0f;
    bool routineStarted = false;
    bool explode = false;
    engine::Ref<engine::GameObject> explosionTemplate;
    engine::Ref<engine::GameObject> destroyedBarrelTemplate;
    float minTime = 0.05f;
    float maxTime = 0.25f;
    float explosionRadius = 12.5f;
    float explosionForce = 4000.0f;
    engine::Ref<CharacterHealth> Shooter;

private:
    static constexpr float FORCE_FACTOR = 50.0f;

    engine::Routine Explosion();
};
