#pragma once

#include <vector>

#include "combat/BodyPart.h"
#include "combat/CombatRegistration.h"
#include "combat/WeaponType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
class CharacterHealth;

// A fired projectile: routes its collisions by the struck object's tag to impact effects, body
// parts, the player's health or the props it sets off.
class BulletScript : public engine::Behaviour {
public:
    using WeaponType = ::WeaponType;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Ref<engine::Rigidbody> BulletBody;
    BodyPart::HitterType ShooterType = BodyPart::HitterType::Commandos;
    engine::Ref<CharacterHealth> Shooter;

    float destroyAfter = 3.0f;
    bool destroyOnImpact = true;
    float minDestroyTime = 0.5f;
    float maxDestroyTime = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> bloodImpactTemplates;
    std::vector<engine::Ref<engine::GameObject>> metalImpactTemplates;
    std::vector<engine::Ref<engine::GameObject>> dirtImpactTemplates;
    std::vector<engine::Ref<engine::GameObject>> concreteImpactTemplates;

private:
    friend class CombatRegistration;

    engine::Routine DestroyLater(float seconds);
    void ApplyLifetime();
    void HitPlayer(const engine::Collision& collision);
    void SpawnImpact(const std::vector<engine::Ref<engine::GameObject>>& templates,
                     const engine::Collision& collision) const;
    void HitBodyPart(const engine::Collision& collision);
    // Impacts and blood are only looked at and listened to: where neither happens they are not made.
    static bool EffectsPerceived();
    bool FiredByPlayer() const;

    engine::Ref<engine::GameObject> _particle;
    WeaponType _weaponType = WeaponType::MachineGun;
};
