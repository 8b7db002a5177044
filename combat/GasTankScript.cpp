/*
 * Burns a tank down once it is hit, then blows it up. Update does nothing until isHit is set; from
 * then on each frame pushes and spins the tank, and the first such frame starts the fuse
 * coroutine. When the fuse ends, the blast pushes nearby bodies and raises the flags of other
 * tanks and barrels, which react in their own scripts, so a chain of explosions spreads through
 * isHit and explode.
 */
#include "combat/GasTankScript.h"

#include <algorithm>

#include "combat/ExplosiveBarrelScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void GasTankScript::Start() {
    if (lightObject) lightObject->Intensity = 0.0f;
    // Drawn once and kept, so the tank rolls the same way for its whole burn.
    randomValue = static_cast<float>(engine::Random::Shared().Range(-50, 50));
}

void GasTankScript::Update() {
    if (isHit) Burn(engine::Time::DeltaTime());
}

void GasTankScript::OnCollisionEnter(const engine::Collision&) {
    if (impactSound) impactSound->Play();
}

void GasTankScript::Burn(float deltaTime) {
    // Grows by one per second of burning up to the cap; with the default cap of 1 it stops growing
    // after one second.
    randomRotationValue = std::min(randomRotationValue + deltaTime, maxRotationSpeed);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        // At a frame of 0.02 s the factor 50 * deltaTime is 1, so the push equals moveSpeed;
        // longer frames push proportionally harder.
        body->AddRelativeForce(-engine::VECTOR_UP * moveSpeed * 50.0f * deltaTime);
    }
    GetTransform()->Rotate(
        engine::Math::Euler(randomRotationValue, 0.0f, randomValue * rotationSpeed * deltaTime));
    if (flameParticles && !flameParticles->IsEmitting()) flameParticles->Play();
    if (smokeParticles && !smokeParticles->IsEmitting()) smokeParticles->Play();
    if (flameSound) {
        flameSound->Pitch += audioPitchIncrease * deltaTime;
        // The pitch climbs every frame, but Play is called once, or the sound would restart each
        // frame.
        if (!audioHasPlayed) {
            flameSound->Play();
            audioHasPlayed = true;
        }
    }
    if (!routineStarted) {
        StartCoroutine(Explosion());
        routineStarted = true;
        if (lightObject) lightObject->Intensity = LIT_INTENSITY;
    }
}

engine::Routine GasTankScript::Explosion() {
    co_await engine::WaitForSeconds{explosionTimer};
    // Read after the wait, because the burning tank has moved since the fuse was lit.
    const engine::Vector3 position = GetTransform()->Position();
    const engine::Quaternion rotation = GetTransform()->Rotation();
    if (destroyedGasTankTemplate) Instantiate(*destroyedGasTankTemplate, position, rotation);
    for (engine::Collider* collider : engine::Physics::OverlapSphere(position, explosionRadius)) {
        if (engine::Rigidbody* body = collider->AttachedRigidbody()) {
            body->AddExplosionForce(explosionForce * FORCE_FACTOR, position, explosionRadius);
        }
        engine::GameObject* object = collider->GetGameObject();
        // Props are set off by their tag; an object tagged so without the script stays put.
        if (object->CompareTag("GasTank")) {
            // Only the flag is set here: the neighbour starts burning in its own Update and waits
            // out its own timer.
            if (auto* tank = object->GetComponent<GasTankScript>()) tank->isHit = true;
        } else if (object->CompareTag("ExplosiveBarrel")) {
            if (auto* barrel = object->GetComponent<ExplosiveBarrelScript>()) barrel->explode = true;
        }
    }
    if (explosionTemplate) Instantiate(*explosionTemplate, position, rotation);
    Destroy(GetGameObject());
}
