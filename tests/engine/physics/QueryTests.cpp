/*
 * Checks the static physics queries (ray, sphere and capsule casts, sphere overlaps) against
 * levels whose distances can be worked out by hand, and then against each other in a random level.
 * The first tests share two boxes in a row along +Z, so a cast from the origin meets one behind
 * the other. The random level is changed in stages, and after each the single nearest hit must
 * equal the first entry of the list of all hits. Changes to shapes, positions or objects are
 * followed by a world step before the next query where the test relies on them.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// Compares by the length of the difference, so the tolerance covers all three axes together.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 2e-3f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class QueryTest : public ::testing::Test {
protected:
    // The scene is declared first and therefore exists before these boxes are made in it.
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
    // The direction has length 3, yet the distance below is expected in world units: 4, not 4 / 3.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.5f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3.0f), hit));
    EXPECT_EQ(hit.Collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.GameObject, near);
    EXPECT_EQ(hit.Transform, near->GetTransform());
    // The box has a collider but no body.
    EXPECT_EQ(hit.Rigidbody, nullptr);
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    ExpectNear(hit.Point, Vector3(0.5f, 0.0f, 4.0f));
    ExpectNear(hit.Normal, Vector3(0.0f, 0.0f, -1.0f));

    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, 3.9f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), -VECTOR_FORWARD)) << "nothing behind";
    // The limit of 3 keeps the far box, 6 units ahead, out of reach, so a hit could come from the
    // surrounding box alone.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 0.0f, 5.0f), VECTOR_FORWARD, hit, 3.0f))
        << "starts inside near";
}

TEST_F(QueryTest, AllHitsComeNearestFirstAndBuffersKeepTheNearest) {
    const std::vector<RaycastHit> all = Physics::RaycastAll(Vector3(0.0f), VECTOR_FORWARD);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].GameObject, near);
    EXPECT_NEAR(all[1].Distance, 11.0f, 1e-3f);

    // A full buffer is no failure: the count is what was written, and the nearer box must win the
    // single place.
    std::array<RaycastHit, 1> one;
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0.0f), VECTOR_FORWARD, one), 1);
    EXPECT_EQ(one[0].GameObject, near);
    std::array<RaycastHit, 4> four;
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0.0f), VECTOR_FORWARD, four), 2);
    EXPECT_EQ(four[1].GameObject, far);
}

TEST_F(QueryTest, LayerMasksAndTriggerChoicesFilterHits) {
    // From here on each box can be shut out separately: the near one as a trigger, the far one by
    // its layer.
    far->SetLayer(9);
    near->GetComponent<Collider>()->IsTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, near) << "triggers are hit by default";
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit, Physics::UNLIMITED, Physics::ALL_LAYERS,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GameObject, far);
    // Bit 9 is cleared from the mask, which drops the far box, and the near one is ignored as a
    // trigger, so nothing remains.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit, Physics::UNLIMITED, ~(1u << 9),
                                  QueryTriggerInteraction::Ignore));
    // The calls below pass no trigger choice, so they follow this global setting instead.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, far);
    // The near box is still skipped as a trigger, so the result depends on the far box's layer
    // alone.
    far->SetLayer(2);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), VECTOR_FORWARD))
        << "Ignore Raycast is not in the default mask";
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f, 0.0f, 0.0f), 0.5f, VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, near);
    // The distance is how far the centre travels: the face at 4 less the radius 0.5. The hit
    // point, in contrast, lies on the box.
    EXPECT_NEAR(hit.Distance, 3.5f, 5e-3f);
    ExpectNear(hit.Normal, Vector3(0.0f, 0.0f, -1.0f), 1e-2f);
    EXPECT_NEAR(hit.Point.z, 4.0f, 5e-3f);

    // Passing beside the box: the sphere's rim catches its edge, a ray would not.
    ASSERT_TRUE(Physics::SphereCast(Vector3(1.3f, 0.0f, 0.0f), 0.5f, VECTOR_FORWARD, hit));
    // The box ends at x = 1. The ray at 1.3 misses it by 0.3, while the sphere reaches in to 0.8.
    EXPECT_FALSE(Physics::Raycast(Vector3(1.3f, 0.0f, 0.0f), VECTOR_FORWARD, 20.0f));

    std::array<RaycastHit, 8> hits;
    // Starting at the near box's centre leaves the far one as the single hit.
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
    // The front sphere is centred at z = 2 and reaches 2.25, which leaves 1.75 to the face at 4.
    EXPECT_NEAR(hit.Distance, 1.75f, 5e-3f);
    // Going down onto a floor, as a ground check would.
    scene.Floor();
    // At x = -5 the capsule is clear of both boxes, so the floor is all it can meet. Its lower end
    // is at 2 - 0.5 = 1.5 above the floor.
    std::array<RaycastHit, 8> hits;
    ASSERT_EQ(Physics::CapsuleCastNonAlloc(Vector3(-5.0f, 2.0f, 0.0f), Vector3(-5.0f, 3.0f, 0.0f), 0.5f,
                                           -VECTOR_UP, hits, 10.0f),
              1);
    EXPECT_NEAR(hits[0].Distance, 1.5f, 5e-3f);
    ExpectNear(hits[0].Normal, VECTOR_UP, 1e-2f);
}

TEST_F(QueryTest, OverlapSphereFindsCollidersReachingIntoIt) {
    GameObject* ball = scene.Ball("ball", Vector3(3.0f, 0.0f, 5.0f), 0.5f);  // 1.5 from near's right face
    // Searches the list by collider, so the tests do not depend on the order in which overlaps are
    // returned.
    const auto found = [](const std::vector<Collider*>& colliders, const GameObject* object) {
        return std::find(colliders.begin(), colliders.end(), object->GetComponent<Collider>()) !=
               colliders.end();
    };
    std::vector<Collider*> hits = Physics::OverlapSphere(Vector3(0.0f, 0.0f, 2.5f), 1.6f);
    EXPECT_TRUE(found(hits, near)) << "near's face is 1.5 away";
    EXPECT_FALSE(found(hits, far));
    // The ball's surface is 2 - 0.5 = 1.5 away, just inside the radius of 1.6.
    hits = Physics::OverlapSphere(Vector3(5.0f, 0.0f, 5.0f), 1.6f);
    EXPECT_TRUE(found(hits, ball));
    EXPECT_FALSE(found(hits, near)) << "near's face is 4 away";

    // Both the near box (0.5 away) and the ball (1 away) are in reach, so it is the buffer's size
    // that holds the count to 1.
    std::array<Collider*, 1> one{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(1.5f, 0.0f, 5.0f), 2.0f, one), 1)
        << "limited by the buffer";
    // No object here is on layer 9, so the mask leaves nothing to count.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(1.5f, 0.0f, 5.0f), 2.0f, one, 1u << 9), 0);
}

TEST_F(QueryTest, MeshColliderIsHitOnItsTriangles) {
    GameObject* ramp = scene.world.CreateObject("ramp");
    ramp->GetTransform()->SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // A slope rising from y = 0 at z = -1 to y = 2 at z = 1, so its height at z = 0 is 1.
    mesh->Vertices = {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {-1.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 1.0f}};
    // Both triangles are wound so that the cross product of their edges points up and toward -Z,
    // as the expected normal does.
    mesh->Indices = {0, 2, 1, 1, 2, 3};
    RaycastHit hit;
    // This ray comes down on the diagonal the two triangles share, so a gap between them would
    // show as a miss. From y = 5 to the height of 1 it travels 4.
    ASSERT_TRUE(Physics::Raycast(Vector3(20.0f, 5.0f, 0.0f), -VECTOR_UP, hit));
    EXPECT_EQ(hit.GameObject, ramp);
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    ExpectNear(hit.Normal, glm::normalize(Vector3(0.0f, 1.0f, -1.0f)));
    // The sphere touches both triangles, but the collider may be listed just once.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(20.0f, 1.5f, 0.0f), 0.8f).size(), 1u);
}

TEST_F(QueryTest, HitsOnACompoundChildNameThatChildAndItsBody) {
    GameObject* body = scene.world.CreateObject("body");
    body->GetTransform()->SetPosition(Vector3(-10.0f, 0.0f, 0.0f));
    Rigidbody* rigidbody = body->AddComponent<Rigidbody>();
    rigidbody->IsKinematic = true;
    // The collider sits on the child while the body sits on the parent; a hit has to name the
    // child as object and the parent's body.
    GameObject* head = scene.world.CreateObject("head", body->GetTransform());
    head->GetTransform()->SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    head->AddComponent<SphereCollider>()->Radius = 0.3f;
    body->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-10.0f, 2.0f, -5.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, head);
    EXPECT_EQ(hit.Rigidbody, rigidbody);
    // The head's centre is 5 ahead and its radius is 0.3.
    EXPECT_NEAR(hit.Distance, 4.7f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vector3(-10.0f, 0.0f, -5.0f), VECTOR_FORWARD, hit));
    EXPECT_EQ(hit.GameObject, body);
}

// A collider's shape follows its fields at the next step, though its transform stayed where it was.
TEST_F(QueryTest, ShapeFieldsChangedInPlaceReachTheWorldAtTheNextStep) {
    auto* box = near->GetComponent<BoxCollider>();
    // Casts afresh at each call, so it shows what the world holds at that moment.
    const auto faceHit = [&] {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 0.0f, 0.0f), VECTOR_FORWARD, hit));
        return hit.Point.z;
    };
    // Half the new depth is 2, so the near face moves from 4 to 5 - 2 = 3.
    box->Size = Vector3(2.0f, 2.0f, 4.0f);
    scene.world.Step(1);
    EXPECT_NEAR(faceHit(), 3.0f, 2e-3f);
    // The offset shifts the box to a centre of z = 6, and the face with it to 4.
    box->Center = Vector3(0.0f, 0.0f, 1.0f);
    scene.world.Step(1);
    EXPECT_NEAR(faceHit(), 4.0f, 2e-3f);
}

// A level scattered with boxes, free balls and kinematic bodies of box and ball parts (as
// fighters are), for comparing nearest-hit casts, which walk the level's own query tree and stop
// early, with casts collecting every hit along the broadphase.
class ScatteredLevel {
public:
    // Builds 20 balls, 40 boxes and 6 figures, then steps so that the queries find them. Gravity
    // is off to keep the free balls from falling out of the level.
    ScatteredLevel() {
        Physics::SetGravity(Vector3(0.0f));
        for (int i = 0; i < 60; ++i) {
            if (i % 3 == 0) {
                scene.Ball("ball", Place(), Size() * 0.5f)->GetComponent<Rigidbody>()->UseGravity = false;
            } else {
                AddBox();
            }
        }
        for (int i = 0; i < 6; ++i) AddFigure();
        scene.world.Step(3);
    }

    GameObject* AddBox() {
        // Kept so that the stages can move and destroy boxes later; the balls are not tracked.
        boxes.push_back(scene.Box("box", Place(), Vector3(Size(), Size(), Size())));
        return boxes.back();
    }

    void AddFigure() {
        GameObject* body = scene.world.CreateObject("figure");
        body->GetTransform()->SetPosition(Place());
        body->AddComponent<Rigidbody>()->IsKinematic = true;
        // Three boxes and a ball on top, each on a child object, all belonging to the one
        // kinematic body above them.
        for (int part = 0; part < 4; ++part) {
            GameObject* limb = scene.world.CreateObject("limb", body->GetTransform());
            limb->GetTransform()->SetLocalPosition(Vector3(0.3f * part - 0.4f, 0.5f * part, 0.0f));
            if (part == 3) {
                limb->AddComponent<SphereCollider>()->Radius = 0.25f;
            } else {
                limb->AddComponent<BoxCollider>()->Size = Vector3(0.3f, 0.5f, 0.3f);
            }
        }
        figures.push_back(body);
    }

    Vector3 Place() { return Vector3(spread(random), spread(random) * 0.2f, spread(random)); }
    float Size() { return size(random); }

    // The nearest hit of rays and sphere casts is the first of all their hits.
    void ExpectNearestFirst(const std::string& stage) {
        // Counts the casts that hit, so that the test cannot pass with casts that all miss.
        int struck = 0;
        for (int i = 0; i < 300; ++i) {
            const Vector3 from = Place();
            // Every other cast is aimed close by a figure, so its parts are grazed as well as struck.
            const Vector3 aim = figures[i % figures.size()]->GetTransform()->Position() +
                                Vector3(spread(random), spread(random), spread(random)) * 0.05f;
            // Of each four casts the first two are aimed at a figure, give or take 1 unit per
            // axis, and the other two go in a random direction.
            const Vector3 towards =
                i % 4 < 2 ? aim - from : Vector3(spread(random), spread(random) * 0.1f, spread(random));
            // The cycles of 4 and 3 share no factor, so aimed or random, limited or unlimited, ray
            // or sphere all occur in combination. Limited reaches run from 1.6 to 24, sphere radii
            // from 0.02 to 0.3.
            const float reach = i % 2 ? Physics::UNLIMITED : Size() * 8.0f;
            const float radius = i % 3 ? 0.0f : Size() * 0.1f;
            RaycastHit nearest;
            const bool hit = radius > 0 ? Physics::SphereCast(from, radius, towards, nearest, reach)
                                        : Physics::Raycast(from, towards, nearest, reach);
            const std::vector<RaycastHit> all = radius > 0
                                                    ? Physics::SphereCastAll(from, radius, towards, reach)
                                                    : Physics::RaycastAll(from, towards, reach);
            ASSERT_EQ(hit, !all.empty()) << stage << ", cast " << i;
            if (!hit) continue;
            ++struck;
            EXPECT_EQ(nearest.Collider, all.front().Collider) << stage << ", cast " << i;
            // Compared exactly, without a tolerance: both ways of casting must arrive at the same
            // number.
            EXPECT_EQ(nearest.Distance, all.front().Distance) << stage << ", cast " << i;
        }
        EXPECT_GT(struck, 50) << stage;
    }

    PhysicsScene scene;
    std::vector<GameObject*> boxes;
    std::vector<GameObject*> figures;

private:
    // The fixed seed gives repeated runs of a build the same level and casts. These members are
    // initialised before the constructor's body, which already draws from them.
    std::mt19937 random{7};
    std::uniform_real_distribution<float> spread{-20.0f, 20.0f};
    std::uniform_real_distribution<float> size{0.2f, 3.0f};
};

TEST(NearestHit, IsTheFirstOfAllHitsWhileTheLevelChanges) {
    ScatteredLevel level;
    // The stages build on one another, so their order matters: each starts from the level the one
    // before it left.
    const struct {
        const char* Stage;
        std::function<void()> Change;
    } stages[] = {
        {"as built", [] {}},
        {"boxes added since",
         [&] {
             for (int i = 0; i < 5; ++i) level.AddBox();
         }},
        {"boxes moved",
         [&] {
             for (int i = 0; i < 8; ++i) level.boxes[i]->GetTransform()->SetPosition(level.Place());
         }},
        {"boxes removed",
         [&] {
             // Indices 8 to 15 spare the eight boxes moved earlier, which a later stage moves
             // again. The pointers are erased right after, since later stages still use the list.
             for (int i = 0; i < 8; ++i) Object::DestroyImmediate(level.boxes[8 + i]);
             level.boxes.erase(level.boxes.begin() + 8, level.boxes.begin() + 16);
         }},
        {"enough added to build anew",
         [&] {
             for (int i = 0; i < 30; ++i) level.AddBox();
         }},
        {"moved boxes moved again",
         [&] {
             for (int i = 0; i < 8; ++i) level.boxes[i]->GetTransform()->SetPosition(level.Place());
         }},
        {"figures moved and added",
         [&] {
             for (GameObject* figure : level.figures) figure->GetTransform()->SetPosition(level.Place());
             level.AddFigure();
         }},
    };
    for (const auto& stage : stages) {
        stage.Change();
        // Lets the change reach the physics world before the casts are compared.
        level.scene.world.Step(2);
        level.ExpectNearestFirst(stage.Stage);
    }
}

}  // namespace
}  // namespace engine
