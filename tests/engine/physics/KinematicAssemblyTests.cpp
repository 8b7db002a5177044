/*
 * Checks that kinematic limbs below a common root move with it, yet answer rays and contacts as
 * their own colliders and bodies. The fixture hangs two limbs under a root; its tests move the
 * root, a limb or a limb's parent, step the world so that the change reaches physics, and then
 * cast rays down at the places where the limbs should be. A separate test compares box shapes with
 * their transforms under scaled and nested parents. The last one works on the Bullet shapes
 * directly, with no world, and compares a fitted compound with a reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/LimbCompound.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// Remembers who touched it, as contact callbacks name them.
class Struck : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override {
        // Both lists grow together in order of arrival, so their front entries describe the same,
        // first contact.
        colliders.push_back(c.Collider);
        bodies.push_back(c.Rigidbody);
    }
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
};

// A fighter-like object: an unsimulated root with kinematic limbs hanging directly below it.
class KinematicLimbsTest : public ::testing::Test {
protected:
    KinematicLimbsTest() {
        scene.Floor();
        root = scene.world.CreateObject("root")->GetTransform();
        // The order fixes the indices the tests use: limbs[0] is the left one at x = -1, limbs[1]
        // the right one at x = 1. Nothing is stepped here, so a test must step before it casts a
        // ray.
        for (float x : {-1.0f, 1.0f}) {
            GameObject* limb = scene.world.CreateObject(x < 0.0f ? "left" : "right", root);
            limb->GetTransform()->SetLocalPosition(Vector3(x, 1.5f, 0.0f));
            limb->AddComponent<BoxCollider>()->Size = Vector3(0.5f);
            Rigidbody* body = limb->AddComponent<Rigidbody>();
            body->IsKinematic = true;
            limbs.push_back(limb);
        }
    }

    // Returns null on a miss and leaves lastHit as it was, so lastHit is current only after a hit.
    // Tests that use the result at once rely on the floor, 20 m wide, lying below the ray.
    Collider* RayDown(const Vector3& from) {
        RaycastHit hit;
        if (!Physics::Raycast(from, -VECTOR_UP, hit, 10.0f)) return nullptr;
        lastHit = hit;
        return hit.Collider;
    }

    PhysicsScene scene;
    Transform* root = nullptr;
    std::vector<GameObject*> limbs;
    RaycastHit lastHit;
};

TEST_F(KinematicLimbsTest, LimbsFollowTheirParentAndAnswerAsThemselves) {
    root->SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    root->SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));  // left limb now at z = +1
    scene.world.Step(1);
    EXPECT_EQ(RayDown(Vector3(5.0f, 5.0f, 1.0f)), limbs[0]->GetComponent<Collider>());
    EXPECT_EQ(lastHit.Rigidbody, limbs[0]->GetComponent<Rigidbody>());
    // The limb's centre is at 1.5 and its box is 0.5 high, so its top is at 1.75.
    EXPECT_NEAR(lastHit.Point.y, 1.75f, 1e-3f);
    EXPECT_EQ(RayDown(Vector3(5.0f, 5.0f, -1.0f)), limbs[1]->GetComponent<Collider>());
    // Had the limbs followed the root's move but not its turn, the right one would be here, at x =
    // 5 + 1.
    EXPECT_EQ(RayDown(Vector3(6.0f, 5.0f, 0.0f))->GetGameObject()->GetName(), "floor")
        << "nothing left behind";

    // The root stands still in this step. Under its quarter turn, local x = 3 becomes z = -3.
    limbs[1]->GetTransform()->SetLocalPosition(Vector3(3.0f, 1.5f, 0.0f));
    scene.world.Step(1);
    EXPECT_EQ(RayDown(Vector3(5.0f, 5.0f, -3.0f)), limbs[1]->GetComponent<Collider>())
        << "a limb moved alone";

    GameObject* ball = scene.Ball("ball", Vector3(5.0f, 3.0f, 1.0f), 0.2f);
    Struck* struck = ball->AddComponent<Struck>();
    scene.world.StepSeconds(1.0f);
    ASSERT_FALSE(struck->colliders.empty());
    EXPECT_EQ(struck->colliders.front(), limbs[0]->GetComponent<Collider>());
    EXPECT_EQ(struck->bodies.front(), limbs[0]->GetComponent<Rigidbody>());
    // The limb's top at 1.75 plus the ball's radius of 0.2 puts a resting ball at 1.95.
    EXPECT_GT(ball->GetTransform()->Position().y, 1.9f) << "the ball lies on the limb";
}

TEST_F(KinematicLimbsTest, ALimbTurnedDynamicFallsAloneAndRejoinsWhenKinematicAgain) {
    scene.world.Step(1);
    Rigidbody* left = limbs[0]->GetComponent<Rigidbody>();
    left->IsKinematic = false;
    scene.world.StepSeconds(1.5f);
    EXPECT_NEAR(limbs[0]->GetTransform()->Position().y, 0.25f, 0.05f) << "lies on the floor";
    EXPECT_NEAR(limbs[1]->GetTransform()->Position().y, 1.5f, 1e-4f);

    left->IsKinematic = true;
    // The fall has changed the limb's own transform, so it is put back at its place below the root
    // before the root moves.
    limbs[0]->GetTransform()->SetLocalPosition(Vector3(-1.0f, 1.5f, 0.0f));
    root->SetPosition(Vector3(0.0f, 0.0f, 6.0f));
    scene.world.Step(2);
    EXPECT_EQ(RayDown(Vector3(-1.0f, 5.0f, 6.0f)), limbs[0]->GetComponent<Collider>());
    EXPECT_EQ(RayDown(Vector3(1.0f, 5.0f, 6.0f)), limbs[1]->GetComponent<Collider>());
}

TEST_F(KinematicLimbsTest, ALimbThatTravelsOrChangesParentGoesOnAlone) {
    GameObject* other = scene.world.CreateObject("other");
    other->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, -8.0f));
    // With false the limb keeps its local position, which puts it at (1, 1.5, -8) under the new
    // parent.
    limbs[1]->GetTransform()->SetParent(other->GetTransform(), false);
    Rigidbody* left = limbs[0]->GetComponent<Rigidbody>();
    GameObject* crate = scene.Box("crate", Vector3(-1.0f, 0.5f, 2.0f), Vector3(1.0f));
    crate->AddComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) {
        // Sixty steps lead from (-1, 1.5, 0) to (-1, 0, 3). The limb's front meets the crate's
        // face at z = 1.5 after 25 of them, when its centre is at 0.875 and its underside at
        // 0.625, below the crate's top at 1, so it pushes the crate instead of passing over it.
        left->MovePosition(left->Position() + Vector3(0.0f, -0.025f, 0.05f));
        scene.world.GetEngine().Tick(0.02f);
    }
    EXPECT_GT(crate->GetTransform()->Position().z, 2.3f) << "pushed by the travelling limb";
    EXPECT_EQ(RayDown(Vector3(1.0f, 5.0f, -8.0f)), limbs[1]->GetComponent<Collider>())
        << "with its new parent";
    // The limbs go with their parents, so a ray where the right one hung must now reach the floor.
    Object::DestroyImmediate(root->GetGameObject());
    Object::DestroyImmediate(other);
    scene.world.Step(2);
    EXPECT_EQ(RayDown(Vector3(1.0f, 5.0f, -8.0f))->GetGameObject()->GetName(), "floor");
}

// A limb turned about z with its box's centre off its origin, under a parent that may be scaled
// (before the limb is first simulated or after), with the collider on the limb itself or on a
// part below it: after the parent and then the limb moved, the box's top over its centre lies
// where the transforms put it.
TEST(KinematicAssemblyTest, LimbShapesSitWhereTheirTransformsPutThemUnderAnyParent) {
    struct Case {
        const char* name;
        float parentScale;
        bool scaledLater;
        bool onPart;
    };
    const Case cases[] = {{"unscaled", 1.0f, false, false},
                          {"scaled parent", 2.0f, false, false},
                          {"parent scaled once simulated", 2.0f, true, false},
                          {"collider below", 1.0f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene local;
        Transform* parent = local.world.CreateObject("parent")->GetTransform();
        if (!c.scaledLater) parent->SetLocalScale(Vector3(c.parentScale));
        GameObject* limb = local.world.CreateObject("limb", parent);
        limb->AddComponent<Rigidbody>()->IsKinematic = true;
        GameObject* holder = c.onPart ? local.world.CreateObject("part", limb->GetTransform()) : limb;
        if (c.onPart) holder->GetTransform()->SetLocalPosition(Vector3(0.0f, 0.2f, 0.0f));
        auto* box = holder->AddComponent<BoxCollider>();
        box->Size = Vector3(0.4f);
        box->Center = Vector3(0.0f, 0.3f, 0.0f);
        local.world.Step(1);
        // By now the shape has been made at scale 1, so this case needs the new scale to reach an
        // existing shape.
        if (c.scaledLater) {
            Physics::SyncTransforms();
            parent->SetLocalScale(Vector3(c.parentScale));
        }
        parent->SetPosition(Vector3(2.0f, 1.0f, -1.0f));
        parent->SetRotation(Math::Euler(0.0f, 40.0f, 0.0f));
        local.world.Step(1);
        // The limb moves in a step of its own, after the parent's: following a parent and moving
        // below it are both put to the test.
        limb->GetTransform()->SetLocalPosition(Vector3(0.5f, 0.5f, 0.0f));
        limb->GetTransform()->SetLocalRotation(Math::Euler(0.0f, 0.0f, 30.0f));
        local.world.Step(1);
        const Transform* own = holder->GetTransform();
        const Vector3 centre = own->TransformPoint(box->Center);
        // Half the box's size of 0.4, in world units: 0.2 unscaled, 0.4 below a parent scaled by
        // 2.
        const float half = 0.2f * own->LossyScale().y;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(centre + Vector3(0.0f, 5.0f, 0.0f), -VECTOR_UP, hit, 10.0f));
        EXPECT_EQ(hit.Collider, box);
        // A vertical line from the centre of a box tilted by 30 degrees leaves its top face after
        // half / cos 30, about 0.231 for a half of 0.2. Unscaled with the collider on the limb,
        // the centre is at 1 + 0.5 + 0.3 cos 30 = 1.76 and the hit at 1.991. The parent's turn
        // about y changes neither height.
        EXPECT_NEAR(hit.Point.y, centre.y + half / std::cos(glm::radians(30.0f)), 1e-3f);
    }
}

// The box a limb compound takes from its child tree is the one Bullet forms from the children.
TEST(LimbCompoundTest, FitsTheSameBoxAsBulletsOwnPassOverTheChildren) {
    // The compounds do not own their children. The two shapes are shared by both and declared
    // first, so they outlive them.
    btBoxShape box(btVector3(0.3f, 0.5f, 0.2f));
    btSphereShape ball(0.25f);
    LimbCompound fitted;
    btCompoundShape reference(true);
    for (int i = 0; i < 5; ++i) {
        const btTransform pose(btQuaternion::getIdentity(), btVector3(0.4f * i, 0.1f * i, -0.2f * i));
        btCollisionShape* child = i % 2 ? static_cast<btCollisionShape*>(&ball) : &box;
        fitted.addChildShape(pose, child);
        reference.addChildShape(pose, child);
    }
    for (int round = 0; round < 20; ++round) {
        const int child = round % 5;
        const btTransform pose(
            btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.37f * round),
            btVector3(std::sin(1.3f * round), 0.5f * std::cos(0.7f * round), 0.1f * round));
        // The two take different ways to the same box: the fitted compound is told not to
        // recalculate and is fitted afterwards, while the reference recalculates within the
        // update.
        fitted.updateChildTransform(child, pose, false);
        reference.updateChildTransform(child, pose, true);
        fitted.FitToChildren();
        btVector3 fittedMin, fittedMax, referenceMin, referenceMax;
        fitted.getAabb(btTransform::getIdentity(), fittedMin, fittedMax);
        reference.getAabb(btTransform::getIdentity(), referenceMin, referenceMax);
        for (int axis = 0; axis < 3; ++axis) {
            // Compared exactly, without a tolerance. The box must shrink as well as grow: child 4
            // starts at x = 1.6 and round 4 moves it to about -0.88.
            EXPECT_EQ(fittedMin[axis], referenceMin[axis]) << "round " << round;
            EXPECT_EQ(fittedMax[axis], referenceMax[axis]) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace engine
