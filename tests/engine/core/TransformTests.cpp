#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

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
    ExpectNear(child->LocalPosition(), {-2.0f, 0.0f, 0.0f});
    ExpectNear(child->LossyScale(), {1.0f, 1.0f, 1.0f});
    ExpectNear(child->Forward(), {0.0f, 0.0f, 1.0f});

    child->SetParent(nullptr, false);
    ExpectNear(child->Position(), {-2.0f, 0.0f, 0.0f});
    EXPECT_EQ(child->GetGameObject()->GetScene()->RootObjects().back(), child->GetGameObject());
}

TEST(Transform, ChildrenKeepTheirOrderAndCanBeFoundByPath) {
    TestWorld world;
    Transform* gun = world.CreateObject("Gun")->GetTransform();
    Transform* body = world.CreateObject("Body", gun)->GetTransform();
    Transform* muzzle = world.CreateObject("Muzzle", body)->GetTransform();
    world.CreateObject("Casing", gun);
    EXPECT_EQ(gun->Find("Body/Muzzle"), muzzle);
    EXPECT_EQ(gun->Find("Muzzle"), nullptr);
    EXPECT_EQ(gun->GetChild(1)->GetName(), "Casing");
    body->SetAsLastSibling();
    EXPECT_EQ(gun->GetChild(1), body);
    EXPECT_EQ(muzzle->Root(), gun);
    EXPECT_THROW(gun->SetParent(muzzle), std::logic_error);
    EXPECT_THROW(gun->GetChild(5), std::out_of_range);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    TestWorld world;
    Transform* t = world.CreateObject("t")->GetTransform();
    t->SetEulerAngles({0.0f, 90.0f, 0.0f});
    ExpectNear(t->Forward(), {1.0f, 0.0f, 0.0f});
    t->SetEulerAngles({30.0f, 45.0f, 10.0f});
    ExpectNear(t->EulerAngles(), {30.0f, 45.0f, 10.0f});
    t->LookAt(t->Position() + Vector3(0.0f, 0.0f, -5.0f));
    ExpectNear(t->Forward(), {0.0f, 0.0f, -1.0f});
}

}  // namespace
}  // namespace engine
