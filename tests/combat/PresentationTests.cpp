/*
 * Checks two visual components frame by frame. The gun holds a list of poses and turns to the one
 * asked for by name at the next step, while the popup rises and removes itself at the end of its
 * life.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/CombatRegistration.h"
#include "combat/DamagePopup.h"
#include "combat/GunRotation.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using combat_testing::FieldOf;

class GunPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCombatComponents(engine::Registry::Instance());
        gun = world.CreateObject("gun")->AddComponent<GunRotation>();
        // The tests rely on the order: "Firing" picks the third entry and "Hit Reaction" the
        // fourth.
        FieldOf<std::vector<engine::Vector3>>(*gun, "_angles") = {
            {0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, {0.0f, -30.0f, 15.0f}};
    }
    // Compares rotations by the angle between them, since different Euler triples can describe the
    // same rotation.
    float DegreesFrom(const engine::Vector3& pose) const {
        return engine::Math::Angle(gun->GetTransform()->LocalRotation(), engine::Math::Euler(pose));
    }

    engine::TestWorld world;
    GunRotation* gun = nullptr;
};

TEST_F(GunPoseTest, APoseArrivesOneFrameLaterAndUnknownNamesChangeNothing) {
    gun->ChangeAnglesState("Firing", 0.0f);
    EXPECT_LT(DegreesFrom({0.0f, 0.0f, 0.0f}), 0.01f) << "not in the same frame";
    world.Step();
    EXPECT_LT(DegreesFrom({-5.0f, 0.0f, 0.0f}), 0.01f);
    gun->ChangeAnglesState("Aim", 0.0f);
    world.Step(2);
    EXPECT_LT(DegreesFrom({-5.0f, 0.0f, 0.0f}), 0.01f);
}

TEST_F(GunPoseTest, TheLastPoseAskedForInAFrameWins) {
    gun->ChangeAnglesState("Running", 0.0f);
    gun->ChangeAnglesState("Hit Reaction", 0.0f);
    world.Step();
    EXPECT_LT(DegreesFrom({0.0f, -30.0f, 15.0f}), 0.01f);
}

TEST(DamagePopup, RisesOneUnitOverItsLifeOfOneSecondThenGoes) {
    engine::TestWorld world;
    RegisterCombatComponents(engine::Registry::Instance());
    engine::GameObject* object = world.CreateObject("popup");
    object->GetTransform()->SetPosition({2.0f, 3.0f, 4.0f});
    auto* popup = object->AddComponent<DamagePopup>();
    FieldOf<float>(*popup, "_destroyTime") = 1.0f;
    const engine::Ref<engine::GameObject> alive(object);
    float lastHeight = 3.0f;
    // The reference turns false once the popup is destroyed. The height is read before each step,
    // so the last value can lie a frame short of the full rise, which the tolerance of 0.05 allows
    // for.
    while (alive) {
        lastHeight = alive->GetTransform()->Position().y;
        world.Step();
        // Ends the loop if the popup never goes away.
        ASSERT_LT(engine::Time::TimeSinceStart(), 2.0f) << "the popup outlived its lifetime";
    }
    EXPECT_NEAR(lastHeight - 3.0f, 1.0f, 0.05f);
}

}  // namespace
