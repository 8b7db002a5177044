/*
 * Checks the damage rules from the weapon table down to the health that is lost. The table test
 * samples the random damage for each body region and weapon, the health tests apply hits and
 * listen for changes, and the body part tests check which hits are passed to the owning character
 * and what is filled in on the way. A table result of 0 is not harmless: the health component
 * turns it into a small random loss.
 */
#include <gtest/gtest.h>

#include <set>

#include "combat/BodyPart.h"
#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "combat/CombatRegistration.h"
#include "engine/core/Registry.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using combat_testing::FieldOf;
using combat_testing::RecordingCharacter;
using Body = BodyPart::BodyType;
using Side = BodyPart::HitterType;

// Both low and high are values that can be drawn.
struct DamageCase {
    Body body;
    WeaponType weapon;
    int low;
    int high;
};

class DamageTable : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTable, DrawsEveryValueOfItsRangeAndNothingElse) {
    engine::TestWorld world;
    const DamageCase c = GetParam();
    std::set<int> seen;
    // The widest row, 70 to 89, has 20 values. Evenly drawn, each comes up about 100 times in 2000
    // tries, so a missing value points to a wrong range and not to bad luck.
    for (int i = 0; i < 2000; ++i) {
        const int damage = BotMachineGun::CalculateDamage(c.body, c.weapon);
        ASSERT_GE(damage, c.low);
        ASSERT_LE(damage, c.high);
        seen.insert(damage);
    }
    // For 90 to 99 this expects 99 - 90 + 1 = 10 different values.
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
}

INSTANTIATE_TEST_SUITE_P(ByRegionAndWeapon, DamageTable,
                         ::testing::Values(DamageCase{Body::Head, WeaponType::MachineGun, 90, 99},
                                           DamageCase{Body::Head, WeaponType::Handgun, 70, 89},
                                           DamageCase{Body::Arms, WeaponType::MachineGun, 12, 17},
                                           DamageCase{Body::Arms, WeaponType::Handgun, 3, 7},
                                           DamageCase{Body::Body, WeaponType::MachineGun, 16, 23},
                                           DamageCase{Body::Body, WeaponType::Handgun, 12, 17},
                                           DamageCase{Body::Legs, WeaponType::MachineGun, 12, 17},
                                           DamageCase{Body::Legs, WeaponType::Handgun, 7, 12}));

TEST(DamageTableOutside, AnUnknownCombinationCostsNothingBeforeTheSmallRandomRule) {
    // The cast makes a region that matches no row of the table.
    EXPECT_EQ(BotMachineGun::CalculateDamage(static_cast<Body>(7), WeaponType::MachineGun), 0);
}

class HealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        health = world.CreateObject("Fighter")->AddComponent<CharacterHealth>();
        health->OnChange.AddListener([this](int value) { changes.push_back(value); });
    }
    engine::TestWorld world;
    CharacterHealth* health = nullptr;
    std::vector<int> changes;
};

TEST_F(HealthTest, ZeroDamageAlwaysMeansFiveToFourteen) {
    std::set<int> lost;
    for (int i = 0; i < 500; ++i) {
        // Refilled before every hit so that the loss is measured from 100: a loss of 14 leaves 86,
        // a loss of 5 leaves 95.
        health->SetHealth(100);
        health->OnHit(0);
        ASSERT_GE(health->Health(), 86);
        ASSERT_LE(health->Health(), 95);
        lost.insert(100 - health->Health());
    }
    EXPECT_EQ(lost.size(), 10u);
}

TEST_F(HealthTest, NeverGoesBelowZeroAndReportsEveryHit) {
    // The first hit is larger than the health, which stops at 0. The second changes nothing, yet
    // the listener is still called, hence two zeros.
    health->OnHit(250);
    health->OnHit(10);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_EQ(changes, (std::vector<int>{0, 0}));
}

class BodyPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCombatComponents(engine::Registry::Instance());
        engine::GameObject* fighter = world.CreateObject("Fighter");
        owner = fighter->AddComponent<RecordingCharacter>();
        part = world.CreateObject("Head", fighter->GetTransform())->AddComponent<BodyPart>();
        part->character = owner;
        // The object is named Head but its region is set to Legs, so the test also shows that the
        // region comes from the field.
        FieldOf<Body>(*part, "_bodyType") = Body::Legs;
        FieldOf<Side>(*part, "_characterType") = Side::Enemy;
    }
    engine::TestWorld world;
    RecordingCharacter* owner = nullptr;
    BodyPart* part = nullptr;
};

TEST_F(BodyPartTest, IgnoresItsOwnSideAndStampsItsRegionOnOthers) {
    BodyPart::HitData friendly;
    friendly.HitterType = Side::Enemy;
    part->Hit(friendly);
    EXPECT_TRUE(owner->Hits.empty());

    // The region is left unset here. The part writes its own Legs into the data and passes the
    // weapon on as given.
    BodyPart::HitData hostile;
    hostile.HitterType = Side::Commandos;
    hostile.WeaponType = WeaponType::Handgun;
    part->Hit(hostile);
    ASSERT_EQ(owner->Hits.size(), 1u);
    EXPECT_EQ(owner->Hits[0].BodyType, Body::Legs);
    EXPECT_EQ(owner->Hits[0].WeaponType, WeaponType::Handgun);
}

}  // namespace
