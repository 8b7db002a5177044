#pragma once

#include "combat/BodyPart.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Collider;
}
class CharacterHealth;

// What one barrel or grenade blast does to everything within its radius: pushes rigid bodies,
// sets off targets, barrels and gas tanks, and strikes fighters through Character::OnHit.
class BlastSweep {
public:
    struct Settings {
        engine::Vector3 Centre{0.0f};
        float Radius = 0.0f;
        float Force = 0.0f;
        float Factor = 1.0f;
        float UpwardsModifier = 0.0f;
        engine::Ref<CharacterHealth> Shooter;
        // Grenades knock targets down themselves and spare the player's own side.
        bool IsGrenade = false;
    };

    // Every collider found in the radius, in the order the overlap reports them.
    static void Explode(const Settings& settings);
    static void Apply(engine::Collider& collider, const Settings& settings);
    static BodyPart::HitData HitRecord(const engine::Collider& collider, const Settings& settings);

    // Where a ray straight down from the centre meets a surface, the effect stands on it, facing
    // along the surface normal.
    static void SpawnOnGround(const engine::GameObject* effect, const engine::Vector3& from);

private:
    static void Strike(engine::GameObject* owner, const engine::Collider& collider, const Settings& settings);
    static bool ShotByPlayer(const Settings& settings);
};
