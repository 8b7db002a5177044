#include <gtest/gtest.h>

#include <array>
#include <random>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 2e-3f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class QueryTest : public ::testing::Test {
protected:
    QueryTest() {
        near = scene.Box("near", Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f));  // faces z = 4
        far = scene.Box("far", Vector3(0.0f, 0.0f, 12.0f), Vector3(2.0f));   // faces z = 11
    }
    PhysicsScene scene;
    GameObject* near;
    GameObject* far;
};

TEST_F(QueryTest, RaycastReportsTheNearestSurface) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.5f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3.0f), hit));
    EXPECT_EQ(hit.Collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.GameObject, near);
    EXPECT_EQ(hit.Transform, near->GetTransform());
    EXPECT_EQ(hit.Rigidbody, nullptr);
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    ExpectNear(hit.Point, Vector3(0.5f, 0.0f, 4.0f));
    ExpectNear(hit.Normal, Vector3(0.0f, 0.0f, -1.0f));

    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, 3.9f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), -VECTOR_FORWARD)) << "nothing behind";
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 0.0f, 5.0f), VECTOR_FORWARD, hit, 3.0f))
        << "starts inside near";
}

TEST_F(QueryTest, AllHitsComeNearestFirstAndBuffersKeepTheNearest) {
    const std::vector<RaycastHit> all = Physics::RaycastAll(Vector3(0.0f), VECTOR_FORWARD);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].GameObject, near);
    EXPECT_NEAR(all[1].Distance, 11.0f, 1e-3f);

    std::array<RaycastHit, 1> one;
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0.0f), VECTOR_FORWARD, one), 1);
    EXPECT_EQ(one[0].GameObject, near);
    std::array<RaycastHit, 4> four;
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0.0f), VECTOR_FORWARD, four), 2);
    EXPECT_EQ(four[1].GameObject, far);
}

TEST_F(QueryTest, LayerMasksAndTriggerChoicesFilterHits) {
    far->SetLayer(9);
    near->GetComponent<Collider>()->IsTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, near) << "triggers are hit by default";
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit, Physics::UNLIMITED, Physics::ALL_LAYERS,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GameObject, far);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit, Physics::UNLIMITED, ~(1u << 9),
                                  QueryTriggerInteraction::Ignore));
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, far);
    far->SetLayer(2);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD))
        << "Ignore Raycast is not in the default mask";
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f, 0.0f, 0.0f), 0.5f, VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, near);
    EXPECT_NEAR(hit.Distance, 3.5f, 5e-3f);
    ExpectNear(hit.Normal, Vector3(0.0f, 0.0f, -1.0f), 1e-2f);
    EXPECT_NEAR(hit.Point.z, 4.0f, 5e-3f);

    // Passing beside the box: the sphere's rim catches its edge, a ray would not.
    ASSERT_TRUE(Physics::SphereCast(Vector3(1.3f, 0.0f, 0.0f), 0.5f, VECTOR_FORWARD, hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(1.3f, 0.0f, 0.0f), VECTOR_FORWARD, 20.0f));

    std::array<RaycastHit, 8> hits;
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3(0.0f, 0.0f, 5.0f), 0.5f, VECTOR_FORWARD, hits), 1)
        << "the box it starts in is skipped";
    EXPECT_EQ(hits[0].GameObject, far);
}

TEST_F(QueryTest, CapsuleCastHitsWithItsSideAndItsEnds) {
    RaycastHit hit;
    // Upright capsule moving forward: its side meets the near box.
    ASSERT_TRUE(Physics::CapsuleCast(Vector3(0.0f, -0.5f, 0.0f), Vector3(0.0f, 0.5f, 0.0f), 0.5f,
                                     VECTOR_FORWARD, hit));
    EXPECT_NEAR(hit.Distance, 3.5f, 5e-3f);
    ExpectNear(hit.Normal, Vector3(0.0f, 0.0f, -1.0f), 1e-2f);
    // Lying along the way: its front end leads.
    ASSERT_TRUE(Physics::CapsuleCast(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 2.0f), 0.25f,
                                     VECTOR_FORWARD, hit));
    EXPECT_NEAR(hit.Distance, 1.75f, 5e-3f);
    // Going down onto a floor, as a ground check would.
    scene.Floor();
    std::array<RaycastHit, 8> hits;
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(Vector3(-5.0f, 2.0f, 0.0f), Vector3(-5.0f, 3.0f, 0.0f), 0.5f,
                                           -VECTOR_UP, hits, 10.0f),
              1);
    EXPECT_NEAR(hits[0].Distance, 1.5f, 5e-3f);
    ExpectNear(hits[0].Normal, VECTOR_UP, 1e-2f);
}

TEST_F(QueryTest, OverlapSphereFindsCollidersReachingIntoIt) {
    GameObject* ball = scene.Ball("ball", Vector3(3.0f, 0.0f, 5.0f), 0.5f);  // 1.5 from near's right face
    const auto found = [](const std::vector<Collider*>& colliders, const GameObject* object) {
        return std::find(colliders.begin(), colliders.end(), object->GetComponent<Collider>()) !=
               colliders.end();
    };
    std::vector<Collider*> hits = Physics::OverlapSphere(Vector3(0.0f, 0.0f, 2.5f), 1.6f);
    EXPECT_TRUE(found(hits, near)) << "near's face is 1.5 away";
    EXPECT_FALSE(found(hits, far));
    hits = Physics::OverlapSphere(Vector3(5.0f, 0.0f, 5.0f), 1.6f);
    EXPECT_TRUE(found(hits, ball));
    EXPECT_FALSE(found(hits, near)) << "near's face is 4 away";

    std::array<Collider*, 1> one{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(1.5f, 0.0f, 5.0f), 2.0f, one), 1)
        << "limited by the buffer";
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(1.5f, 0.0f, 5.0f), 2.0f, one, 1u << 9), 0);
}

TEST_F(QueryTest, MeshColliderIsHitOnItsTriangles) {
    GameObject* ramp = scene.world.CreateObject("ramp");
    ramp->GetTransform()->SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    auto* mesh = ramp->AddComponent<MeshCollider>();
    mesh->Vertices = {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {-1.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 1.0f}};
    mesh->Indices = {0, 2, 1, 1, 2, 3};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(20.0f, 5.0f, 0.0f), -VECTOR_UP, hit));
    EXPECT_EQ(hit.GameObject, ramp);
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    ExpectNear(hit.Normal, glm::normalize(Vector3(0.0f, 1.0f, -1.0f)));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(20.0f, 1.5f, 0.0f), 0.8f).size(), 1u);
}

TEST_F(QueryTest, HitsOnACompoundChildNameThatChildAndItsBody) {
    GameObject* body = scene.world.CreateObject("body");
    body->GetTransform()->SetPosition(Vector3(-10.0f, 0.0f, 0.0f));
    Rigidbody* rigidbody = body->AddComponent<Rigidbody>();
    rigidbody->IsKinematic = true;
    GameObject* head = scene.world.CreateObject("head", body->GetTransform());
    head->GetTransform()->SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    head->AddComponent<SphereCollider>()->Radius = 0.3f;
    body->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-10.0f, 2.0f, -5.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, head);
    EXPECT_EQ(hit.Rigidbody, rigidbody);
    EXPECT_NEAR(hit.Distance, 4.7f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vector3(-10.0f, 0.0f, -5.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, body);
}

// The nearest-hit ray walks the broadphase nearest box first and stops early; it must find what
// walking everything along the ray finds first.
// A collider's shape follows its fields at the next step, though its transform stayed where it was.
TEST_F(QueryTest, ShapeFieldsChangedInPlaceReachTheWorldAtTheNextStep) {
    auto* box = near->GetComponent<BoxCollider>();
    const auto faceHit = [&] {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 0.0f, 0.0f), VECTOR_FORWARD, hit));
        return hit.Point.z;
    };
    box->Size = Vector3(2.0f, 2.0f, 4.0f);
    scene.world.Step(1);
    EXPECT_NEAR(faceHit(), 3.0f, 2e-3f);
    box->Center = Vector3(0.0f, 0.0f, 1.0f);
    scene.world.Step(1);
    EXPECT_NEAR(faceHit(), 4.0f, 2e-3f);
}

TEST(NearestRay, FindsTheFirstOfAllHitsAmongManyShapes) {
    PhysicsScene scene;
    Physics::SetGravity(Vector3(0.0f));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.2f, 3.0f);
    for (int i = 0; i < 60; ++i) {
        const Vector3 at(spread(random), spread(random) * 0.2f, spread(random));
        if (i % 3 == 0) {
            scene.Ball("ball", at, size(random) * 0.5f)->GetComponent<Rigidbody>()->UseGravity = false;
        } else {
            scene.Box("box", at, Vector3(size(random), size(random), size(random)));
        }
    }
    scene.world.Step(3);
    int struck = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 from(spread(random), spread(random) * 0.2f, spread(random));
        const Vector3 towards(spread(random), spread(random) * 0.1f, spread(random));
        const float reach = i % 2 ? Physics::UNLIMITED : size(random) * 8.0f;
        RaycastHit nearest;
        const bool hit = Physics::Raycast(from, towards, nearest, reach);
        const std::vector<RaycastHit> all = Physics::RaycastAll(from, towards, reach);
        ASSERT_EQ(hit, !all.empty()) << "ray " << i;
        if (!hit) continue;
        ++struck;
        EXPECT_EQ(nearest.Collider, all.front().Collider) << "ray " << i;
        EXPECT_EQ(nearest.Distance, all.front().Distance) << "ray " << i;
    }
    EXPECT_GT(struck, 50);
}

}  // namespace
}  // namespace engine
