/*
 * Fires small, fast balls marked as projectiles at boxes and checks where they stop, what
 * collision is reported and how much momentum they pass on. A test builds its level in a fresh
 * scene, launches a ball, steps the world and then reads the body's state and a journal of
 * collisions. The journal is shared by all logging objects of the file, so the fixture empties it
 * before each test. Expected stopping places follow from the box's centre, half its thickness and
 * the ball's radius.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

std::vector<std::string> journal;

// Notes "<object>.Enter:<other>" and keeps the last collision the object heard of.
class StrikeLog : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override {
        journal.push_back(GetGameObject()->GetName() + ".Enter:" + c.GameObject->GetName());
        last = c;
        // A collision without contacts leaves the former point in place, so this may be older than
        // the collision in last.
        if (!c.Contacts.empty()) point = c.Contacts[0];
    }

    Collision last;
    ContactPoint point;
};

class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal outlives a single test; entries left by an earlier one would break the exact
        // matches below.
        journal.clear();
        // Without gravity a shot keeps to its line, so the expected positions need only the Z
        // axis.
        Physics::SetGravity(Vector3(0.0f));
    }

    // Launches a ball of 0.02 kg that logs its own collisions. The velocity is set before the
    // first step, so the whole flight starts at the caller's point.
    Rigidbody* Shot(const Vector3& from, const Vector3& velocity, float radius = 0.04f) {
        GameObject* object = scene.Ball("shot", from, radius, 0.02f);
        auto* body = object->GetComponent<Rigidbody>();
        body->Projectile = true;
        body->UseGravity = false;
        body->SetVelocity(velocity);
        object->AddComponent<StrikeLog>();
        return body;
    }

    PhysicsScene scene;
};

struct TargetCase {
    std::string name;
    float speed;
    // A kinematic limb below a moving parent (an animated fighter) instead of static geometry.
    bool limb;
    // Measured along Z, the direction of flight.
    float thickness;
};

class ProjectileOnTarget : public ProjectileTest, public ::testing::WithParamInterface<TargetCase> {};

// Fast shots cross several times a thin target's thickness in one step; the sweep must still stop
// them on its face and report the hit to both sides, once.
TEST_P(ProjectileOnTarget, StopsOnTheNearFaceAndIsReportedToBothOnce) {
    const TargetCase& c = GetParam();
    GameObject* target = scene.Box("target", Vector3(0.0f, 0.0f, 5.0f), Vector3(1.0f, 1.0f, c.thickness));
    // Both bodies are kinematic, so the hit cannot push the limb away and its face stays where the
    // checks below expect it.
    if (c.limb) {
        GameObject* fighter = scene.world.CreateObject("fighter");
        fighter->AddComponent<Rigidbody>()->IsKinematic = true;
        target->GetTransform()->SetParent(fighter->GetTransform());
        target->AddComponent<Rigidbody>()->IsKinematic = true;
    }
    target->AddComponent<StrikeLog>();
    Rigidbody* shot = Shot(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, c.speed));
    // At 60 m/s this covers 30 units, far more than the 5 to the target. The steps left after the
    // hit would show a second report if the resting shot caused one.
    scene.world.StepSeconds(0.5f);
    // Which side hears of the hit first is left open.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("shot.Enter:target", "target.Enter:shot"));
    // For a thickness of 0.02 the face is at 4.99, and a ball of radius 0.04 comes to rest with
    // its centre at 4.95.
    const float face = 5.0f - c.thickness * 0.5f;
    EXPECT_NEAR(shot->Position().z, face - 0.04f, 1e-3f);
    const StrikeLog& seen = *shot->GetComponent<StrikeLog>();
    EXPECT_NEAR(seen.point.Point.z, face, 1e-3f);
    EXPECT_NEAR(seen.point.Normal.z, -1.0f, 1e-4f) << "from the target towards the shot";
    // This is the speed before the impact, although the shot itself has stopped by now.
    EXPECT_NEAR(seen.last.RelativeVelocity.z, -c.speed, 1e-3f) << "the target as seen from the shot";
    EXPECT_NEAR(target->GetComponent<StrikeLog>()->point.Normal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(shot->Velocity().z, 0.0f, 1e-4f);
}

// With a step of 0.02 s, 60 m/s means 1.2 units a step and 400 m/s means 8, so the rifle shots
// would be past the target after a single step.
INSTANTIATE_TEST_SUITE_P(Targets, ProjectileOnTarget,
                         ::testing::Values(TargetCase{"WallAtBulletSpeed", 60.0f, false, 0.02f},
                                           TargetCase{"WallAtRifleSpeed", 400.0f, false, 0.01f},
                                           TargetCase{"LimbAtBulletSpeed", 60.0f, true, 0.04f},
                                           TargetCase{"LimbAtRifleSpeed", 400.0f, true, 0.02f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProjectileTest, PassesWhatItMayNotTouchAndStrikesWhatLiesBehind) {
    GameObject* ignored = scene.Box("ignored", Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f, 1.0f, 0.1f));
    GameObject* trigger = scene.Box("trigger", Vector3(0.0f, 0.0f, 3.0f), Vector3(1.0f, 1.0f, 0.1f));
    trigger->GetComponent<Collider>()->IsTrigger = true;
    scene.Box("wall", Vector3(0.0f, 0.0f, 4.0f), Vector3(1.0f, 1.0f, 0.1f));
    Rigidbody* shot = Shot(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 60.0f));
    // The pair has to be excluded before the first step, since the shot reaches this box within
    // two steps.
    Physics::IgnoreCollision(shot->GetComponent<Collider>(), ignored->GetComponent<Collider>());
    scene.world.StepSeconds(0.3f);
    // Just the shot carries a log, so a touch of the ignored box or the trigger would show up as a
    // further entry.
    EXPECT_THAT(journal, ::testing::ElementsAre("shot.Enter:wall"));
}

class ProjectileFlight : public ProjectileTest, public ::testing::WithParamInterface<bool> {};

// A shot's flight is measured clear of the level once; a wall put in its way afterwards, built
// there or moved there, must still stop it, and a trigger round the whole flight must not.
TEST_P(ProjectileFlight, StopsAtAWallPutInItsWayAfterItsFlightWasMeasured) {
    const bool moved = GetParam();
    // The trigger spans z from -10 to 50, so the shot starts inside it and never leaves it.
    scene.Box("room", Vector3(0.0f, 0.0f, 20.0f), Vector3(10.0f, 10.0f, 60.0f))
        ->GetComponent<Collider>()
        ->IsTrigger = true;
    // At x = 30 this wall is well clear of the flight. In the built case it stays there and a
    // second box of the same name is added.
    GameObject* aside = scene.Box("wall", Vector3(30.0f, 0.0f, 15.0f), Vector3(2.0f, 2.0f, 0.2f));
    Rigidbody* shot = Shot(Vector3(0.0f), Vector3(0.0f, 0.0f, 60.0f));
    scene.world.Step(3);
    // Three steps at 1.2 units give about 3.6, so the shot is still well short of the wall's place
    // when the level changes.
    ASSERT_LT(shot->Position().z, 5.0f);
    if (moved) {
        aside->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 15.0f));
    } else {
        scene.Box("wall", Vector3(0.0f, 0.0f, 15.0f), Vector3(2.0f, 2.0f, 0.2f));
    }
    scene.world.StepSeconds(0.5f);
    EXPECT_THAT(journal, ::testing::ElementsAre("shot.Enter:wall"));
    EXPECT_NEAR(shot->Position().z, 15.0f - 0.1f - 0.04f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Walls, ProjectileFlight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MovedThere" : "BuiltThere"; });

TEST_F(ProjectileTest, FliesLikeAnOrdinaryBodyWhileNothingIsInTheWay) {
    Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    GameObject* plain = scene.Ball("plain", Vector3(0.0f, 0.0f, 0.0f), 0.04f, 0.02f);
    auto* body = plain->GetComponent<Rigidbody>();
    body->Drag = 0.3f;
    body->SetVelocity(Vector3(3.0f, 10.0f, 0.0f));
    // Starts 10 units away along Z so that the two balls cannot touch; the offset is taken off
    // again before comparing.
    GameObject* flying = scene.Ball("flying", Vector3(0.0f, 0.0f, 10.0f), 0.04f, 0.02f);
    auto* projectile = flying->GetComponent<Rigidbody>();
    projectile->Projectile = true;
    projectile->Drag = 0.3f;
    projectile->SetVelocity(Vector3(3.0f, 10.0f, 0.0f));
    // Comparing after each step names the first one at which the two paths part.
    for (int step = 0; step < 50; ++step) {
        scene.world.Step(1);
        const Vector3 offset = projectile->Position() - Vector3(0.0f, 0.0f, 10.0f);
        ASSERT_NEAR(offset.x, body->Position().x, 1e-4f) << "step " << step;
        ASSERT_NEAR(offset.y, body->Position().y, 1e-4f) << "step " << step;
    }
    EXPECT_NEAR(projectile->Velocity().y, body->Velocity().y, 1e-3f);
    // Guards against both bodies agreeing merely because neither was slowed from its initial 10.
    EXPECT_LT(body->Velocity().y, 3.0f) << "gravity and drag acted";
}

TEST_F(ProjectileTest, HandsItsMomentumAlongTheNormalToADynamicBody) {
    GameObject* crate = scene.Box("crate", Vector3(0.0f, 0.0f, 3.0f), Vector3(1.0f, 1.0f, 1.0f));
    auto* body = crate->AddComponent<Rigidbody>();
    body->Mass = 2.0f;
    body->UseGravity = false;
    Shot(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 100.0f));
    // The crate's face is at 2.5 and the shot covers 2 units a step, so it strikes in the second
    // step.
    scene.world.Step(3);
    // 0.02 kg at 100 m/s into 2 kg: 1 m/s.
    EXPECT_NEAR(body->Velocity().z, 1.0f, 0.02f);
    // The shot meets the crate on its centre line, so nothing may push it sideways.
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
