/*
 * Once `explode` is set, waits a random delay, then leaves a wreck, sets off the blast and removes
 * the barrel.
 */
#include "combat/ExplosiveBarrelScript.h"

#include "combat/BlastSweep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void ExplosiveBarrelScript::Update() {
    randomTime = engine::Random::Shared().Range(minTime, maxTime);
    if (explode && !routineStarted) {
        StartCoroutine(Explosion());
        // Keeps later frames from starting a second blast during the wait.
        routineStarted = true;
    }
}

engine::Routine ExplosiveBarrelScript::Explosion() {
    co_await engine::WaitForSeconds{randomTime};
    const engine::Vector3 position = GetTransform()->Position();
    if (destroyedBarrelTemplate) Instantiate(*destroyedBarrelTemplate, position, GetTransform()->Rotation());
    BlastSweep::Settings blast;
    blast.Centre = position;
    blast.Radius = explosionRadius;
    blast.Force = explosionForce;
    blast.Factor = FORCE_FACTOR;
    blast.Shooter = Shooter;
    BlastSweep::Explode(blast);
    BlastSweep::SpawnOnGround(explosionTemplate.Get(), position);
    // Comes last, since the steps above still read the barrel's own fields.
    Destroy(GetGameObject());
}
