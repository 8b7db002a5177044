/*
 * Applies one blast to the colliders that an overlap sphere finds around its centre. Explode
 * passes each collider to Apply, which pushes its rigid body and then picks an effect by the
 * object's tag: props get flags or a knock-down, fighters go to Strike. Strike builds a hit record
 * with HitRecord and hands it to the fighter's Character. SpawnOnGround stands apart from the
 * sweep and only places an effect below a point.
 */
#include "combat/BlastSweep.h"

#include "combat/Character.h"
#include "combat/CharacterHealth.h"
#include "combat/ExplosiveBarrelScript.h"
#include "combat/GasTankScript.h"
#include "combat/TargetScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr float GROUND_RAY_LENGTH = 50.0f;
}

void BlastSweep::Explode(const Settings& settings) {
    // Handlers may remove objects; removal waits until the sweep is over, so the list stays valid.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(settings.Centre, settings.Radius)) {
        Apply(*collider, settings);
    }
}

void BlastSweep::Apply(engine::Collider& collider, const Settings& settings) {
    if (engine::Rigidbody* body = collider.AttachedRigidbody()) {
        body->AddExplosionForce(settings.Force * settings.Factor, settings.Centre, settings.Radius,
                                settings.UpwardsModifier);
    }
    engine::GameObject* object = collider.GetGameObject();
    // The push above comes before the tag is read, so untagged bodies move too.
    const std::string& tag = object->Tag();
    // Props are set off by their tag; an object tagged so without the script stays put.
    if (tag == "Target") {
        if (TargetScript* target = object->GetComponent<TargetScript>()) {
            if (settings.IsGrenade) {
                target->KnockDown();
            } else {
                target->isHit = true;
            }
        }
    } else if (tag == "ExplosiveBarrel") {
        if (auto* barrel = object->GetComponent<ExplosiveBarrelScript>()) barrel->explode = true;
    } else if (tag == "GasTank") {
        if (GasTankScript* tank = object->GetComponent<GasTankScript>()) {
            tank->isHit = true;
            tank->explosionTimer = 0.05f;
        }
    } else if (tag == "Player") {
        // The player's Character is looked up on the struck object itself; for the bots below it
        // is looked up on the root of the hierarchy.
        Strike(object, collider, settings);
    } else if (tag == "Enemy") {
        Strike(collider.GetTransform()->Root()->GetGameObject(), collider, settings);
    } else if (tag == "Commandos") {
        // Only the player's own grenades spare Commandos; a barrel blast, or a grenade with
        // another shooter or none, still strikes them.
        if (settings.IsGrenade && ShotByPlayer(settings)) return;
        Strike(collider.GetTransform()->Root()->GetGameObject(), collider, settings);
    }
}

void BlastSweep::Strike(engine::GameObject* owner, const engine::Collider& collider,
                        const Settings& settings) {
    // Goes straight to the Character and past BodyPart::Hit, whose same-side check would drop a
    // Commandos record on a Commandos fighter.
    if (Character* character = owner->GetComponent<Character>())
        character->OnHit(HitRecord(collider, settings));
}

BodyPart::HitData BlastSweep::HitRecord(const engine::Collider& collider, const Settings& settings) {
    BodyPart::HitData data;
    const engine::Vector3 root = collider.GetTransform()->Root()->Position();
    data.Velocity = engine::Math::Normalize(settings.Centre - root);
    data.WeaponType = WeaponType::MachineGun;
    data.HitterType = BodyPart::HitterType::Commandos;
    data.Shooter = settings.Shooter;
    // Head with MachineGun picks the 90 to 99 row in BotMachineGun::CalculateDamage, whatever the
    // distance from the centre.
    data.BodyType = BodyPart::BodyType::Head;
    return data;
}

bool BlastSweep::ShotByPlayer(const Settings& settings) {
    const CharacterHealth* shooter = settings.Shooter.Get();
    return shooter && shooter->CompareTag("Player");
}

void BlastSweep::SpawnOnGround(const engine::GameObject* effect, const engine::Vector3& from) {
    engine::RaycastHit hit;
    if (!effect || !engine::Physics::Raycast(from, -engine::VECTOR_UP, hit, GROUND_RAY_LENGTH)) return;
    engine::Object::Instantiate(*effect, hit.Point,
                                engine::Math::FromToRotation(engine::VECTOR_FORWARD, hit.Normal));
}
