/*
 * Ends a bullet's flight and passes its effect to whatever it struck. Start sets a time limit for
 * a bullet that meets nothing; OnCollisionEnter first applies the impact lifetime, then picks one
 * branch by the struck object's tag. Body parts receive a HitData naming the shooter, the player's
 * health is hit directly, and props only get flags set that their own scripts act on.
 */
#include "combat/BulletScript.h"

#include "combat/CharacterHealth.h"
#include "combat/ExplosiveBarrelScript.h"
#include "combat/GasTankScript.h"
#include "combat/TargetScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void BulletScript::Start() {
    StartCoroutine(DestroyLater(destroyAfter));
}

engine::Routine BulletScript::DestroyLater(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Destroy(GetGameObject());
}

// With `destroyOnImpact` the removal is requested before the hit is handled. The rest of the
// collision still uses this object, so it depends on Destroy not taking effect at once.
void BulletScript::ApplyLifetime() {
    if (destroyOnImpact) {
        Destroy(GetGameObject());
    } else {
        StartCoroutine(DestroyLater(engine::Random::Shared().Range(minDestroyTime, maxDestroyTime)));
    }
}

void BulletScript::OnCollisionEnter(const engine::Collision& collision) {
    ApplyLifetime();
    engine::GameObject& struck = *collision.GameObject;
    const std::string& tag = struck.Tag();
    if (tag == "Player") {
        HitPlayer(collision);
        return;
    }
    if (tag == "Blood") {
        SpawnImpact(bloodImpactTemplates, collision);
    } else if (tag == "Metal") {
        SpawnImpact(metalImpactTemplates, collision);
    } else if (tag == "Dirt") {
        SpawnImpact(dirtImpactTemplates, collision);
    } else if (tag == "Concrete") {
        SpawnImpact(concreteImpactTemplates, collision);
    } else if (tag == "Target") {
        if (auto* target = struck.GetComponent<TargetScript>()) target->isHit = true;
    } else if (tag == "ExplosiveBarrel") {
        if (auto* barrel = struck.GetComponent<ExplosiveBarrelScript>()) {
            // The barrel reads Shooter when its delay ends, so a second bullet landing during the
            // wait replaces the first one's shooter.
            barrel->Shooter = Shooter;
            barrel->explode = true;
        }
    } else if (tag == "GasTank") {
        if (auto* tank = struck.GetComponent<GasTankScript>()) tank->isHit = true;
    } else if (tag == "Enemy") {
        HitBodyPart(collision);
    } else if (tag == "Commandos") {
        // The player's bullets do no harm to Commandos but are still used up.
        if (!FiredByPlayer()) HitBodyPart(collision);
    } else {
        // An unlisted tag skips the Destroy below, leaving the bullet to the lifetime set at the
        // top.
        return;
    }
    Destroy(GetGameObject());
}

void BulletScript::HitPlayer(const engine::Collision& collision) {
    engine::Log::Warning("Hitted the player");
    // Passing 0 asks OnHit for its random damage of 5 to 14.
    if (auto* health = collision.GameObject->GetComponent<CharacterHealth>()) health->OnHit(0);
    // Later contacts with the same collider pass through.
    engine::Physics::IgnoreCollision(GetComponent<engine::Collider>(), collision.Collider);
}

void BulletScript::SpawnImpact(const std::vector<engine::Ref<engine::GameObject>>& templates,
                               const engine::Collision& collision) const {
    if (templates.empty()) return;
    // Drawn whether or not the effect is made, so the match's numbers run the same seen or unseen.
    const auto pick =
        static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(templates.size())));
    if (!EffectsPerceived()) return;
    // Without a contact point the effect faces back along the bullet's path.
    const engine::Vector3 normal =
        collision.Contacts.empty() ? -GetTransform()->Forward() : collision.Contacts[0].Normal;
    Instantiate(*templates[pick], GetTransform()->Position(), engine::Math::LookRotation(normal));
}

void BulletScript::HitBodyPart(const engine::Collision& collision) {
    if (_particle && EffectsPerceived())
        Instantiate(*_particle, GetTransform()->Position(), GetTransform()->Rotation());
    BodyPart::HitData data;
    // The direction of flight as the bullet met the body, before the contact turned it away.
    data.Velocity = engine::Math::Normalize(-collision.RelativeVelocity);
    data.WeaponType = _weaponType;
    data.HitterType = ShooterType;
    data.Shooter = Shooter;
    data.BodyType = BodyPart::BodyType::Head;
    if (auto* part = collision.GameObject->GetComponent<BodyPart>()) part->Hit(data);
}

bool BulletScript::EffectsPerceived() {
    return engine::Engine::Current().Drawing() || engine::AudioSystem::Hearing();
}

// An empty Shooter counts as not the player, so such a bullet can hit Commandos.
bool BulletScript::FiredByPlayer() const {
    const CharacterHealth* shooter = Shooter.Get();
    return shooter && shooter->CompareTag("Player");
}
