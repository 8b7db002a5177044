/*
 * Checks how bodies fall, rest, sleep, wake, take forces and collide, and how colliders are
 * grouped under them. Each test builds a small scene, changes it through the body or its
 * transform, advances the world and reads the transform and velocity back. Where the exact number
 * of steps matters the engine is ticked by a single 0.02 s; elsewhere the world runs for a span of
 * time long enough to settle. Expected heights follow from the sizes: a ball of radius 0.5 rests
 * with its centre at 0.5.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    PhysicsScene scene;
};

TEST_F(RigidbodyTest, FallingBallComesToRestOnTheFloor) {
    scene.Floor();
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 3.0f, 0.0f), 0.5f);
    // Free fall at 9.81 covers about 1.2 units in this time, which takes the ball from 3 to below
    // 2 while it is still in the air.
    scene.world.StepSeconds(0.5f);
    EXPECT_LT(ball->GetTransform()->Position().y, 2.0f) << "gravity pulls the ball down";
    scene.world.StepSeconds(3.0f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(ball->GetComponent<Rigidbody>()->Velocity()), 0.05f);
}

TEST_F(RigidbodyTest, SpheresAndBoxesHoldEachOtherUpWhicheverMoves) {
    GameObject* ramp = scene.Box("ramp", Vector3(0.0f, 0.0f, 0.0f), Vector3(6.0f, 0.2f, 6.0f));
    ramp->GetTransform()->SetRotation(Math::Euler(0.0f, 0.0f, 20.0f));  // falls away toward -X
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 1.5f, 0.0f), 0.3f);
    GameObject* post = scene.Ball("post", Vector3(10.0f, 0.5f, 0.0f), 0.5f);
    // Kinematic, so the post stays in place under the crate. This pair has the box moving onto a
    // sphere, the ramp has the sphere moving over a box.
    post->GetComponent<Rigidbody>()->IsKinematic = true;
    GameObject* crate = scene.Box("crate", Vector3(10.0f, 2.0f, 0.0f), Vector3(0.4f));
    crate->AddComponent<Rigidbody>();
    scene.world.StepSeconds(1.2f);
    EXPECT_LT(ball->GetTransform()->Position().x, -0.5f) << "rolls down the slope";
    EXPECT_GT(ball->GetTransform()->Position().y, -0.6f) << "above the ramp, not through it";
    // The post's top is at 1 and half the crate is 0.2, so it rests near 1.2; without contact it
    // would have fallen far below.
    EXPECT_GT(crate->GetTransform()->Position().y, 1.1f) << "the box rests on the ball";
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndAnyNudgeWakesIt) {
    scene.Floor();
    GameObject* box = scene.Box("box", Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f));
    Rigidbody* body = box->AddComponent<Rigidbody>();
    // The nudges run one after another on the same box. The change of gravity comes last because
    // it stays in force, and the box would not settle for another nudge after it.
    const std::vector<std::pair<const char*, std::function<void()>>> nudges = {
        {"impulse", [&] { body->AddForce(Vector3(0.0f, 5.0f, 0.0f), ForceMode::Impulse); }},
        {"torque", [&] { body->AddTorque(Vector3(0.0f, 0.5f, 0.0f), ForceMode::Impulse); }},
        {"velocity", [&] { body->SetVelocity(Vector3(0.0f, 3.0f, 0.0f)); }},
        {"angular velocity", [&] { body->SetAngularVelocity(Vector3(0.0f, 3.0f, 0.0f)); }},
        {"teleport", [&] { box->GetTransform()->SetPosition(Vector3(0.0f, 2.0f, 0.0f)); }},
        {"move", [&] { body->MovePosition(Vector3(0.0f, 2.0f, 0.0f)); }},
        {"gravity turned sideways",
         [&] { scene.world.GetEngine().Settings().Physics.Gravity = Vector3(-9.81f, 0.0f, 0.0f); }},
    };
    for (const auto& [name, nudge] : nudges) {
        SCOPED_TRACE(name);
        // Gives the box time to settle from the previous nudge; a nudge proves nothing unless the
        // body was asleep before it.
        scene.world.StepSeconds(3.0f);
        ASSERT_TRUE(body->IsSleeping());
        // Taken anew each round, since the earlier nudges have shifted and turned the box.
        const Vector3 rest = box->GetTransform()->Position();
        const Quaternion restTurn = box->GetTransform()->Rotation();
        nudge();
        scene.world.StepSeconds(0.1f);
        EXPECT_FALSE(body->IsSleeping());
        // A torque or an angular velocity turns the box on the spot, so either a shift or a turn
        // counts as movement.
        const bool moved = glm::distance(box->GetTransform()->Position(), rest) > 0.01f ||
                           Math::Angle(box->GetTransform()->Rotation(), restTurn) > 1.0f;
        EXPECT_TRUE(moved);
    }
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenItsSupportChangesOrABodyPushesIt) {
    scene.Floor();
    GameObject* shelf = scene.Box("shelf", Vector3(0.0f, 1.0f, 0.0f), Vector3(2.0f, 0.2f, 2.0f));
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 1.6f, 0.0f), 0.5f);
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    // Puts the ball back on the shelf, waits until it sleeps, applies the change and expects it on
    // the floor. The shelf's top is at 1.1, so the ball rests there at 1.6; the drop to 0.5 takes
    // about half a second of the one allowed. The shelf must be in place and enabled before each
    // call.
    const auto fallsFromTheShelf = [&](const char* name, const std::function<void()>& change) {
        SCOPED_TRACE(name);
        ball->GetTransform()->SetPosition(Vector3(0.0f, 1.6f, 0.0f));
        scene.world.StepSeconds(2.0f);
        ASSERT_TRUE(body->IsSleeping());
        change();
        scene.world.StepSeconds(1.0f);
        EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f) << "on the floor";
    };
    fallsFromTheShelf("shelf slides away",
                      [&] { shelf->GetTransform()->SetPosition(Vector3(5.0f, 1.0f, 0.0f)); });
    // Restores the support for the next case, as the switched-on collider does further down.
    // Destroying the shelf comes last because it cannot be undone.
    shelf->GetTransform()->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    fallsFromTheShelf("shelf switched off", [&] { shelf->GetComponent<Collider>()->SetEnabled(false); });
    shelf->GetComponent<Collider>()->SetEnabled(true);
    fallsFromTheShelf("shelf destroyed", [&] { Object::Destroy(shelf); });

    scene.world.StepSeconds(2.0f);
    ASSERT_TRUE(body->IsSleeping());
    // The ball now sleeps on the floor. The pusher's front face starts at -1.5, 1 unit short of
    // the ball's side at about -0.5.
    GameObject* pusher = scene.Box("pusher", Vector3(-2.0f, 0.5f, 0.0f), Vector3(1.0f));
    Rigidbody* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->IsKinematic = true;
    const float start = ball->GetTransform()->Position().x;
    // 40 moves of 0.05 carry the pusher 2 units. The first half closes the gap, the rest has to
    // wake the ball and drive it about 1 unit ahead.
    for (int i = 0; i < 40; ++i) {
        kinematic->MovePosition(kinematic->Position() + Vector3(0.05f, 0.0f, 0.0f));
        scene.world.GetEngine().Tick(0.02f);
    }
    EXPECT_GT(ball->GetTransform()->Position().x, start + 0.5f) << "pushed ahead";
}

struct ForceCase {
    ForceMode mode;
    float expectedChange;  // of a 2 kg body pushed with 10 along +X, over one 0.02 s step
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {
protected:
    PhysicsScene scene;
};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
    Rigidbody* body = scene.Ball("ball", Vector3(0.0f), 0.5f, 2.0f)->GetComponent<Rigidbody>();
    body->UseGravity = false;
    body->AddForce(Vector3(10.0f, 0.0f, 0.0f), GetParam().mode);
    // One tick equals one physics step, which the expected changes count on.
    scene.world.GetEngine().Tick(0.02f);
    EXPECT_NEAR(body->Velocity().x, GetParam().expectedChange, 1e-4f);
    // A force that was kept would act again here and double the first change.
    scene.world.GetEngine().Tick(0.02f);
    EXPECT_NEAR(body->Velocity().x, GetParam().expectedChange, 1e-4f) << "forces last one step only";
}

// Force gives 10 * 0.02 / 2 = 0.1 and Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse
// leaves out the time: 10 / 2 = 5. VelocityChange leaves out both and gives 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidbodyTest, RelativeForceAndTorqueFollowTheBodysRotation) {
    GameObject* object = scene.Ball("ball", Vector3(0.0f), 0.5f);
    object->GetTransform()->SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));  // local forward is world +X
    Rigidbody* body = object->GetComponent<Rigidbody>();
    body->UseGravity = false;
    // This mode ignores mass and inertia, so a unit vector must come out as a unit of velocity
    // along world X.
    body->AddRelativeForce(VECTOR_FORWARD, ForceMode::VelocityChange);
    body->AddRelativeTorque(VECTOR_FORWARD, ForceMode::VelocityChange);
    scene.world.GetEngine().Tick(0.02f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body->AngularVelocity().x, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ExplosionFallsOffWithDistanceAndLiftsWithTheModifier) {
    // Returns the velocity without stepping the world, so the push has to show in it at once. Each
    // call uses a new ball, so earlier pushes do not add up.
    const auto push = [this](const Vector3& at, float upwards) {
        Rigidbody* body = scene.Ball("ball", at, 0.25f)->GetComponent<Rigidbody>();
        body->UseGravity = false;
        body->AddExplosionForce(10.0f, Vector3(0.0f), 8.0f, upwards, ForceMode::VelocityChange);
        return body->Velocity();
    };
    // The push falls off linearly with the distance of the ball's centre: 10 * (1 - 2 / 8) = 7.5
    // here, and 10 * (1 - 6 / 8) = 2.5 below.
    EXPECT_NEAR(push(Vector3(2.0f, 0.0f, 0.0f), 0.0f).x, 7.5f, 1e-3f);
    EXPECT_NEAR(push(Vector3(0.0f, 0.0f, -6.0f), 0.0f).z, -2.5f, 1e-3f);
    EXPECT_EQ(push(Vector3(9.0f, 0.0f, 0.0f), 0.0f), Vector3(0.0f)) << "outside the radius";
    // The modifier changes the direction only. The strength still uses the true distance of 4: 10
    // * (1 - 4 / 8) = 5, shared equally between X and Y.
    const Vector3 lifted = push(Vector3(4.0f, 0.0f, 0.0f), 4.0f);
    EXPECT_NEAR(glm::length(lifted), 5.0f, 1e-3f);
    EXPECT_NEAR(lifted.y, lifted.x, 1e-3f) << "a centre lowered by 4 pushes up at 45 degrees";
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBulletAtAThinWall) {
    // Builds a wall and a bullet in a lane of its own along Z, so both modes run side by side in
    // the same steps without meeting.
    const auto fire = [this](CollisionDetectionMode mode, float z) {
        scene.Box("wall", Vector3(5.0f, 1.0f, z), Vector3(0.2f, 4.0f, 4.0f));
        GameObject* bullet = scene.Ball("bullet", Vector3(0.0f, 1.0f, z), 0.02f, 0.01f);
        Rigidbody* body = bullet->GetComponent<Rigidbody>();
        body->UseGravity = false;
        body->CollisionDetectionMode = mode;
        // At 0.02 s a step the bullet moves 8 units, while the wall is 0.2 thick and lies between
        // 4.9 and 5.1. Tested just at the ends of its steps, the bullet is never near it.
        body->SetVelocity(Vector3(400.0f, 0.0f, 0.0f));
        return bullet;
    };
    GameObject* swept = fire(CollisionDetectionMode::Continuous, 0.0f);
    GameObject* discrete = fire(CollisionDetectionMode::Discrete, 20.0f);
    scene.world.Step(6);
    EXPECT_LT(swept->GetTransform()->Position().x, 5.0f);
    EXPECT_GT(discrete->GetTransform()->Position().x, 5.1f) << "without sweeping the bullet tunnels";
}

TEST_F(RigidbodyTest, WallRemovedRightAfterAFastBulletStruckItWakesOnlyLiveBodies) {
    // The sweep of a fast body leaves a contact with the wall that lasts until the next step,
    // also when the bullet is gone by then; removing the wall must not reach the freed bullet.
    scene.Floor();
    GameObject* wall = scene.Box("wall", Vector3(2.0f, 1.0f, 0.0f), Vector3(0.2f, 2.0f, 2.0f));
    // Its left side is at 2.4 - 0.3 = 2.1, exactly the wall's far face, so it touches the wall and
    // is among the bodies affected when the wall goes.
    GameObject* leaning = scene.Ball("leaning", Vector3(2.4f, 0.3f, 0.0f), 0.3f);
    for (int shot = 0; shot < 3; ++shot) {
        GameObject* bullet = scene.Ball("bullet", Vector3(0.0f, 1.0f, 0.0f), 0.02f, 0.01f);
        Rigidbody* body = bullet->GetComponent<Rigidbody>();
        body->UseGravity = false;
        body->CollisionDetectionMode = CollisionDetectionMode::Continuous;
        body->SetVelocity(Vector3(150.0f, 0.0f, 0.0f));
        // At 150 m/s the bullet covers 3 units in this one step, enough to reach the wall's face
        // at 1.9.
        scene.world.Step(1);
        // Destroyed before another step can replace the contact, which is the state the removal of
        // the wall has to cope with.
        Object::DestroyImmediate(bullet);
    }
    Object::DestroyImmediate(wall);
    scene.world.StepSeconds(0.5f);
    // The ball beside the wall was alive all along and must still lie on the floor.
    EXPECT_NEAR(leaning->GetTransform()->Position().y, 0.3f, 0.05f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsAPushedBoxUpright) {
    scene.Floor();
    GameObject* crate = scene.Box("crate", Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f));
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    body->Constraints = RigidbodyConstraints::FreezeRotation;
    // A torque this strong would set a free box spinning at once; the sideways push shows that the
    // constraint leaves movement alone.
    body->AddTorque(Vector3(50.0f, 50.0f, 50.0f), ForceMode::VelocityChange);
    body->AddForce(Vector3(3.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
    scene.world.StepSeconds(0.5f);
    EXPECT_NEAR(Math::Angle(crate->GetTransform()->Rotation(), QuaternionIdentity()), 0.0f, 0.01f);
    EXPECT_GT(crate->GetTransform()->Position().x, 0.3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    scene.Floor();
    GameObject* pusher = scene.Box("pusher", Vector3(-2.0f, 0.5f, 0.0f), Vector3(1.0f));
    Rigidbody* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->IsKinematic = true;
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 0.5f, 0.0f), 0.5f);
    scene.world.Step(5);
    // Moves the pusher by 40 * 0.05 = 2 units, from -2 to 0. Its front face ends at 0.5, so a ball
    // of radius 0.5 must be at 1 or beyond.
    for (int i = 0; i < 40; ++i) {
        kinematic->MovePosition(kinematic->Position() + Vector3(0.05f, 0.0f, 0.0f));
        scene.world.GetEngine().Tick(0.02f);
    }
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pusher->GetTransform()->Position().y, 0.5f, 1e-3f) << "gravity does not move it";
    EXPECT_GT(ball->GetTransform()->Position().x, 0.9f) << "pushed ahead";

    // Unlike MovePosition above, setting the transform must not turn the jump into a velocity that
    // could fling other bodies.
    pusher->GetTransform()->SetPosition(Vector3(5.0f, 0.5f, 5.0f));
    scene.world.GetEngine().Tick(0.02f);
    EXPECT_EQ(kinematic->Position(), Vector3(5.0f, 0.5f, 5.0f));
    EXPECT_LT(glm::length(kinematic->Velocity()), 1e-3f) << "moving the transform teleports";
}

TEST_F(RigidbodyTest, CollidersBelowABodyFormOneCompound) {
    scene.Floor();
    GameObject* dumbbell = scene.world.CreateObject("dumbbell");
    dumbbell->GetTransform()->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    Rigidbody* body = dumbbell->AddComponent<Rigidbody>();
    // Two child spheres at -1 and 1 along X with no collider on the body itself. Each finds the
    // body above it before any step has run.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* end = scene.world.CreateObject("end", dumbbell->GetTransform());
        end->GetTransform()->SetLocalPosition(Vector3(side, 0.0f, 0.0f));
        end->AddComponent<SphereCollider>()->Radius = 0.5f;
        EXPECT_EQ(end->GetComponent<Collider>()->AttachedRigidbody(), body);
    }
    scene.world.StepSeconds(2.0f);
    EXPECT_NEAR(dumbbell->GetTransform()->Position().y, 0.5f, 0.05f) << "rests on both ends";
    // Near 1 means hardly any turn: with support from just one end the dumbbell would tip.
    EXPECT_NEAR(body->Rotation().w, 1.0f, 0.01f);

    // Removes the component alone; the object and its two children live on and are looked at
    // below.
    Object::DestroyImmediate(body);
    scene.world.Step();
    EXPECT_EQ(
        dumbbell->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Collider>()->AttachedRigidbody(),
        nullptr)
        << "without a body the colliders are static";
}

TEST_F(RigidbodyTest, CapsuleBoundsMatchItsSizeAndDirection) {
    GameObject* object = scene.world.CreateObject("capsule");
    object->GetTransform()->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->Radius = 0.5f;
    capsule->Height = 3.0f;
    // Axis 2 is Z. The height of 3 includes the round ends, so the bounds reach 1.5 along Z and
    // the radius of 0.5 along the other two.
    capsule->Direction = 2;
    capsule->Center = Vector3(0.0f, 1.0f, 0.0f);
    // Read without any step, so the bounds must come from the current fields and transform. The
    // centre is the position plus the offset of 1 in Y.
    const Bounds bounds = capsule->GetBounds();
    EXPECT_NEAR(glm::distance(bounds.Center, Vector3(1.0f, 3.0f, 3.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(bounds.Extents, Vector3(0.5f, 0.5f, 1.5f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
