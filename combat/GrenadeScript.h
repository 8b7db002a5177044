#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace engine
class CharacterHealth;

// A thrown grenade: spins off on creation, is pushed forward at its start and blows up when its
// fuse runs out, wherever it lies.
class GrenadeScript : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    float grenadeTimer = 5.0f;
    engine::Ref<engine::GameObject> explosionTemplate;
    float radius = 25.0f;
    float power = 350.0f;
    float minimumForce = 1500.0f;
    float maximumForce = 2500.0f;
    float throwForce = 0.0f;
    engine::Ref<engine::AudioSource> impactSound;
    engine::Ref<CharacterHealth> Shooter;

private:
    static constexpr float FORCE_FACTOR = 5.0f;
    static constexpr float UPWARDS_MODIFIER = 3.0f;

    engine::Routine Fuse();

    engine::Ref<engine::Rigidbody> _body;
};
