#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

struct Flight {
    Vector3 Position;
    Vector3 Velocity;
};

// A removed ball's tree is kept and taken up by the next spawn: its body must leave the world
// with the old copy and come back as a new one, with nothing of its former life.
TEST(KeptBodyTest, ARespawnedBallFliesAsItsFirstLifeDid) {
    RegisterPhysicsComponents(Registry::Instance());
    PhysicsScene scene;
    scene.Floor();
    GameObject* original = scene.world.GetEngine().CreateTemplate("ball");
    original->AddComponent<SphereCollider>()->Radius = 0.25f;
    original->AddComponent<Rigidbody>()->Mass = 2.0f;

    const auto fly = [&](GameObject* ball) {
        ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(3.0f, 4.0f, 0.0f));
        scene.world.StepSeconds(1.5f);
        return Flight{ball->GetTransform()->Position(), ball->GetComponent<Rigidbody>()->Velocity()};
    };
    GameObject* first = Object::Instantiate(*original, Vector3(-5.0f, 2.0f, 0.0f), QuaternionIdentity());
    const Flight firstFlight = fly(first);
    // What the first life changes must not reach the second.
    Rigidbody* body = first->GetComponent<Rigidbody>();
    body->Mass = 50.0f;
    body->UseGravity = false;
    body->IsKinematic = true;
    first->GetComponent<SphereCollider>()->Radius = 1.0f;
    scene.world.Step();
    Object::Destroy(first);
    scene.world.Step();

    GameObject* second = Object::Instantiate(*original, Vector3(-5.0f, 2.0f, 0.0f), QuaternionIdentity());
    ASSERT_EQ(second, first) << "the kept tree is taken up";
    const Flight secondFlight = fly(second);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(secondFlight.Position[axis], firstFlight.Position[axis], 1e-4f);
        EXPECT_NEAR(secondFlight.Velocity[axis], firstFlight.Velocity[axis], 1e-4f);
    }
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(secondFlight.Position + Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.Collider, second->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.Point.y, secondFlight.Position.y + 0.25f, 1e-3f)
        << "the ball's own size, not the old one";
}

}  // namespace
}  // namespace engine
