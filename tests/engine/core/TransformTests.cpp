/*
 * Tests the transform hierarchy: local and world values, change tracking, child order and rotation
 * angles. Small trees of objects are built in a test world, altered, and compared with hand-worked
 * numbers or with a matrix multiplied out afresh by ComposedWorld. The two tests that run lists of
 * changes apply them in sequence to one tree, so each entry starts from the state the previous one
 * left, and reordering them changes what is tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Compares component by component with a fixed absolute tolerance, because rotations leave small
// rounding errors. That suits the modest coordinates used here and would be too strict for very
// large ones.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    TestWorld world;
    Transform* parent = world.CreateObject("parent")->GetTransform();
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    parent->SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent->SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform* child = world.CreateObject("child")->GetTransform();
    child->SetPosition({10.0f, 0.0f, 4.0f});

    child->SetParent(parent, true);
    ExpectNear(child->Position(), {10.0f, 0.0f, 4.0f});
    // The child sits 4 along world z from the parent. A 90 degree turn about y points the parent's
    // local x axis along world -z, and its scale is 2, so the offset becomes -4 / 2 = -2 on local
    // x.
    ExpectNear(child->LocalPosition(), {-2.0f, 0.0f, 0.0f});
    // Keeping the world size under a parent scaled by 2 means that the child's local scale has to
    // become one half.
    ExpectNear(child->LossyScale(), {1.0f, 1.0f, 1.0f});
    ExpectNear(child->Forward(), {0.0f, 0.0f, 1.0f});

    // With false the local numbers stay as they are, so the former local position is now the world
    // position. The object also joins the end of the scene's root list.
    child->SetParent(nullptr, false);
    ExpectNear(child->Position(), {-2.0f, 0.0f, 0.0f});
    EXPECT_EQ(child->GetGameObject()->GetScene()->RootObjects().back(), child->GetGameObject());
}

// The world matrix composed afresh from the local values up the chain of parents.
Matrix4 ComposedWorld(const Transform& transform) {
    Matrix4 world(1.0f);
    for (const Transform* node = &transform; node; node = node->Parent()) {
        // Each node scales, then rotates, then translates. Its matrix goes on the left of the
        // product so far, because the walk runs from the transform up to the root and the outer
        // parents must act last.
        world = glm::translate(Matrix4(1.0f), node->LocalPosition()) * glm::mat4_cast(node->LocalRotation()) *
                glm::scale(Matrix4(1.0f), node->LocalScale()) * world;
    }
    return world;
}

TEST(Transform, WorldValuesFollowEveryChangeAboveThem) {
    TestWorld world;
    Transform* root = world.CreateObject("root")->GetTransform();
    Transform* middle = world.CreateObject("middle", root)->GetTransform();
    Transform* leaf = world.CreateObject("leaf", middle)->GetTransform();
    Transform* other = world.CreateObject("other")->GetTransform();
    leaf->SetLocalPosition({0.0f, 1.0f, 2.0f});
    other->SetPosition({-5.0f, 0.0f, 0.0f});
    const Vector3 probe(1.0f, -2.0f, 0.5f);
    // The lambdas capture the transforms by reference and run in this order. Once the middle one
    // has moved under other, moving other must reach the leaf through it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves",
         [&] {
             root->SetPosition({3.0f, 0.0f, 0.0f});
         }},
        {"root turns",
         [&] {
             root->SetEulerAngles({0.0f, 90.0f, 0.0f});
         }},
        {"root grows",
         [&] {
             root->SetLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"middle moves locally",
         [&] {
             middle->SetLocalPosition({0.0f, 0.0f, 1.0f});
         }},
        {"middle turns",
         [&] {
             middle->Rotate(Math::Euler({30.0f, 0.0f, 0.0f}));
         }},
        {"middle changes parent", [&] { middle->SetParent(other, false); }},
        {"new parent moves",
         [&] {
             other->Translate({0.0f, 4.0f, 0.0f});
         }},
        {"leaf leaves", [&] { leaf->SetParent(nullptr, true); }},
        {"leaf joins again", [&] { leaf->SetParent(root, false); }},
    };
    for (const auto& [name, change] : changes) {
        // Reading both directions before the change means that a result kept from an earlier read
        // would be stale afterwards and fail the comparisons.
        leaf->Position();
        leaf->InverseTransformPoint(probe);
        change();
        const Matrix4 expected = ComposedWorld(*leaf);
        SCOPED_TRACE(name);
        // The fourth column of the matrix holds the translation. The probe below gets w = 1 so
        // that the translation applies to it as to a point.
        ExpectNear(leaf->Position(), Vector3(expected[3]));
        ExpectNear(leaf->TransformPoint(probe), Vector3(expected * Vector4(probe, 1.0f)));
        ExpectNear(leaf->InverseTransformPoint(probe),
                   Vector3(glm::inverse(expected) * Vector4(probe, 1.0f)));
    }
}

TEST(Transform, TheWorldChangeStampMovesWithEveryChangeAboveOrAtTheTransformAndOnlyThen) {
    TestWorld world;
    Transform* root = world.CreateObject("root")->GetTransform();
    Transform* middle = world.CreateObject("middle", root)->GetTransform();
    Transform* leaf = world.CreateObject("leaf", middle)->GetTransform();
    Transform* other = world.CreateObject("other")->GetTransform();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"own position",
         [&] {
             leaf->SetLocalPosition({1.0f, 0.0f, 0.0f});
         }},
        {"own rotation", [&] { leaf->SetRotation(Math::Euler(0.0f, 30.0f, 0.0f)); }},
        {"parent scale",
         [&] {
             middle->SetLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"root position twice",
         [&] {
             // Two changes with no read between them must not cancel out, as they would if the
             // stamp merely flipped between two values.
             root->SetPosition({0.0f, 1.0f, 0.0f});
             root->SetPosition({0.0f, 2.0f, 0.0f});
         }},
        {"new parent", [&] { middle->SetParent(other); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = leaf->WorldChangeStamp();
        (void)leaf->Position();
        (void)leaf->LocalToWorldMatrix();
        // At this point other is not an ancestor of the leaf, so moving it, like the reads above,
        // must leave the stamp alone.
        other->Translate({1.0f, 0.0f, 0.0f});
        EXPECT_EQ(leaf->WorldChangeStamp(), before) << "reading, or a change elsewhere, before " << what;
        change();
        EXPECT_NE(leaf->WorldChangeStamp(), before) << what;
    }
}

TEST(Transform, ChildrenKeepTheirOrderAndCanBeFoundByPath) {
    TestWorld world;
    Transform* gun = world.CreateObject("Gun")->GetTransform();
    Transform* body = world.CreateObject("Body", gun)->GetTransform();
    Transform* muzzle = world.CreateObject("Muzzle", body)->GetTransform();
    world.CreateObject("Casing", gun);
    EXPECT_EQ(gun->Find("Body/Muzzle"), muzzle);
    // The search follows a path from the direct children, so a grandchild's bare name finds
    // nothing.
    EXPECT_EQ(gun->Find("Muzzle"), nullptr);
    EXPECT_EQ(gun->GetChild(1)->GetName(), "Casing");
    body->SetAsLastSibling();
    // Moving Body to the end leaves Casing at index 0 and Body at index 1.
    EXPECT_EQ(gun->GetChild(1), body);
    EXPECT_EQ(muzzle->Root(), gun);
    // The muzzle is below the gun, so accepting it as the gun's parent would close a loop in the
    // hierarchy.
    EXPECT_THROW(gun->SetParent(muzzle), std::logic_error);
    EXPECT_THROW(gun->GetChild(5), std::out_of_range);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    TestWorld world;
    Transform* t = world.CreateObject("t")->GetTransform();
    t->SetEulerAngles({0.0f, 90.0f, 0.0f});
    ExpectNear(t->Forward(), {1.0f, 0.0f, 0.0f});
    t->SetEulerAngles({30.0f, 45.0f, 10.0f});
    // An x angle of 30 stays well away from 90, where the y and z turns merge and the three angles
    // can no longer be recovered uniquely.
    ExpectNear(t->EulerAngles(), {30.0f, 45.0f, 10.0f});
    // LookAt takes a world point, not a direction, so the target is built from the current
    // position. The distance of 5 has no effect on the unit forward vector.
    t->LookAt(t->Position() + Vector3(0.0f, 0.0f, -5.0f));
    ExpectNear(t->Forward(), {0.0f, 0.0f, -1.0f});
}

}  // namespace
}  // namespace engine
