#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// A gas canister that, once hit, spins off under its own flame and blows up after its timer. It
// pushes bodies and sets off other tanks and barrels, but never hurts a fighter.
class GasTankScript : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    float randomRotationValue = 0.0f;
    float randomValue = 0.0f;
    bool routineStarted = false;
    bool isHit = false;
    engine::Ref<engine::GameObject> explosionTemplate;
    engine::Ref<engine::GameObject> destroyedGasTankTemplate;
    float explosionTimer = 3.0f;
    float rotationSpeed = 1.0f;
    float maxRotationSpeed = 1.0f;
    float moveSpeed = 1.0f;
    float audioPitchIncrease = 0.5f;
    float explosionRadius = 12.5f;
    float explosionForce = 4000.0f;
    engine::Ref<engine::Light> lightObject;
    engine::Ref<engine::ParticleSystem> flameParticles;
    engine::Ref<engine::ParticleSystem> smokeParticles;
    engine::Ref<engine::AudioSource> flameSound;
    engine::Ref<engine::AudioSource> impactSound;
    bool audioHasPlayed = false;

private:
    static constexpr float FORCE_FACTOR = 50.0f;
    static constexpr float LIT_INTENSITY = 3.0f;

    void Burn(float deltaTime);
    engine::Routine Explosion();
};
