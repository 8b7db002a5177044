#include "combat/GrenadeScript.h"

#include "combat/BlastSweep.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void GrenadeScript::Awake() {
    _body = GetComponent<engine::Rigidbody>();
    throwForce = engine::Random::Shared().Range(minimumForce, maximumForce);
    const auto spin = static_cast<float>(engine::Random::Shared().Range(500, 1500));
    if (_body) _body->AddRelativeTorque(engine::Vector3(spin, 0.0f, 0.0f));
}

void GrenadeScript::Start() {
    // The throw is the force acting for one physics step, given as the impulse it makes: a body
    // pushed by a force is not swept in the step the force acts, so a grenade thrown at a wall a
    // step's flight away (over a metre) would pass through it.
    if (_body)
        _body->AddRelativeForce(engine::VECTOR_FORWARD * (throwForce * engine::Time::FixedDeltaTime()),
                                engine::ForceMode::Impulse);
    StartCoroutine(Fuse());
}

void GrenadeScript::OnCollisionEnter(const engine::Collision&) {
    if (impactSound) impactSound->Play();
}

engine::Routine GrenadeScript::Fuse() {
    co_await engine::WaitForSeconds{grenadeTimer};
    const engine::Vector3 position = GetTransform()->Position();
    BlastSweep::SpawnOnGround(explosionTemplate.Get(), position);
    BlastSweep::Settings blast;
    blast.Centre = position;
    blast.Radius = radius;
    blast.Force = power;
    blast.Factor = FORCE_FACTOR;
    blast.UpwardsModifier = UPWARDS_MODIFIER;
    blast.Shooter = Shooter;
    blast.IsGrenade = true;
    BlastSweep::Explode(blast);
    Destroy(GetGameObject());
}
