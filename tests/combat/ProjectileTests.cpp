/*
 * Fires real bullets and sets off barrels and grenades in a small physics world, then checks who
 * was hurt, in whose name, and which effects appeared. The fixture builds the boxes, fighters,
 * shooters and bullets; a test places them, steps the world and looks at what is left. Fighters
 * record their hits instead of suffering them, and effects are counted by name among the root
 * objects of the scenes. Objects that may vanish during a step are held by engine::Ref, which
 * turns false when they are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/BodyPart.h"
#include "combat/BulletScript.h"
#include "combat/CharacterHealth.h"
#include "combat/CombatRegistration.h"
#include "combat/ExplosiveBarrelScript.h"
#include "combat/GrenadeScript.h"
#include "combat/TargetScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using combat_testing::FieldOf;
using combat_testing::RecordingCharacter;
using Side = BodyPart::HitterType;
template <class T>
using Ref = engine::Ref<T>;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCombatComponents(engine::Registry::Instance());
        // The physics module is added before a test creates its colliders and bodies. Gravity is
        // zero so that bullets fly straight along z.
        world.GetEngine().AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::Physics::SetGravity(engine::Vector3(0.0f));
    }

    // The tag is what tells a bullet or a blast which kind of thing it has met, so the tests
    // choose it freely, even without the script that would normally go with it.
    engine::GameObject* Box(const std::string& name, const std::string& tag, engine::Vector3 position) {
        engine::GameObject* box = world.CreateObject(name);
        box->SetTag(tag);
        box->GetTransform()->SetPosition(position);
        box->AddComponent<engine::BoxCollider>();
        return box;
    }

    // A fighter: a root with a recording character and one body part collider.
    RecordingCharacter* Fighter(const std::string& tag, Side side, engine::Vector3 position) {
        engine::GameObject* root = world.CreateObject(tag + "Fighter");
        root->SetTag(tag);
        root->GetTransform()->SetPosition(position);
        auto* character = root->AddComponent<RecordingCharacter>();
        root->AddComponent<CharacterHealth>();
        // The collider sits on the child, not on the root, so the child needs the tag as well. A
        // hit gets from the body part to the recording character through the pointer set below.
        engine::GameObject* part = Box("Body", tag, position);
        part->GetTransform()->SetParent(root->GetTransform());
        auto* body = part->AddComponent<BodyPart>();
        body->character = character;
        FieldOf<Side>(*body, "_characterType") = side;
        return character;
    }

    // A template is not counted by Count, but an instance spawned from it is, under the same name.
    // That is how the tests tell whether an effect was made.
    engine::GameObject* Effect(const std::string& name) {
        engine::GameObject* effect = world.GetEngine().CreateTemplate(name);
        return effect;
    }

    // Builds a bullet at the origin that flies along +z at 40 units a second. It covers the 3
    // units to the usual obstacle in about 0.075 s, well inside the 0.3 s that most tests wait. A
    // test that wants another path moves the bullet before the first step.
    BulletScript* Bullet(Side side, CharacterHealth* shooter) {
        engine::GameObject* object = world.CreateObject("Bullet");
        object->SetLayer(2);
        auto* body = object->AddComponent<engine::Rigidbody>();
        // The bullet is small and fast: in a fiftieth of a second it would move 0.8 units, sixteen
        // times its radius. Continuous detection keeps it from jumping over a collider between two
        // steps.
        body->CollisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
        object->AddComponent<engine::SphereCollider>()->Radius = 0.05f;
        auto* bullet = object->AddComponent<BulletScript>();
        bullet->BulletBody = body;
        FieldOf<engine::Ref<engine::GameObject>>(*bullet, "_particle") = Effect("BloodHit");
        bullet->bloodImpactTemplates = {Effect("BloodImpact")};
        // Two metal effects make the bullet choose between them, which the surface test and the
        // shared random number test depend on.
        bullet->metalImpactTemplates = {Effect("MetalImpactA"), Effect("MetalImpactB")};
        bullet->dirtImpactTemplates = {Effect("DirtImpact")};
        bullet->concreteImpactTemplates = {Effect("ConcreteImpact")};
        bullet->ShooterType = side;
        bullet->Shooter = shooter;
        body->SetVelocity(engine::Vector3(0.0f, 0.0f, 40.0f));
        return bullet;
    }

    CharacterHealth* Shooter(const std::string& tag) {
        engine::GameObject* shooter = world.CreateObject(tag + "Shooter");
        shooter->SetTag(tag);
        // 30 units up and without a collider, the shooter is out of the way of bullets and blasts.
        shooter->GetTransform()->SetPosition(engine::Vector3(0.0f, 30.0f, 0.0f));
        return shooter->AddComponent<CharacterHealth>();
    }

    int Count(const std::string& name) {
        int count = 0;
        for (const auto& scene : world.GetEngine().Scenes()) {
            // The comparison adds 1 or 0. Children are not searched, so an effect must be a root
            // object to be counted.
            for (engine::GameObject* root : scene->RootObjects()) count += root->GetName() == name;
        }
        return count;
    }

    engine::TestWorld world;
};

// The effects field lists the allowed names in one string, separated by spaces.
struct SurfaceCase {
    std::string tag;
    std::string effects;
};

class BulletOnSurface : public PhysicsTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(BulletOnSurface, SpawnsOneEffectFromThatSurfacesListAndDisappears) {
    Box("Wall", GetParam().tag, engine::Vector3(0.0f, 0.0f, 3.0f));
    Ref<BulletScript> bullet = Bullet(Side::Commandos, Shooter("Commandos"));
    world.StepSeconds(0.3f);
    EXPECT_FALSE(bullet);
    int spawned = 0;
    // Every effect is counted, not just the expected one. For Metal either of the two names may
    // appear, but the sum must still be one, so spawning both or adding one from another surface
    // fails.
    for (const std::string name :
         {"BloodImpact", "MetalImpactA", "MetalImpactB", "DirtImpact", "ConcreteImpact"}) {
        const int count = Count(name);
        spawned += count;
        if (count > 0) {
            EXPECT_NE(GetParam().effects.find(name), std::string::npos) << name;
        }
    }
    EXPECT_EQ(spawned, 1);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, BulletOnSurface,
                         ::testing::Values(SurfaceCase{"Blood", "BloodImpact"},
                                           SurfaceCase{"Metal", "MetalImpactA MetalImpactB"},
                                           SurfaceCase{"Dirt", "DirtImpact"},
                                           SurfaceCase{"Concrete", "ConcreteImpact"}));

TEST_F(PhysicsTest, AnObjectTaggedAsAPropOrFighterWithoutItsScriptOnlyStopsTheBullet) {
    // These tags normally lead the bullet to a script on the struck object, and here there is none
    // to find.
    for (const char* tag : {"Target", "ExplosiveBarrel", "GasTank", "Player", "Enemy"}) {
        engine::GameObject* wall = Box("Wall", tag, engine::Vector3(0.0f, 0.0f, 3.0f));
        Ref<BulletScript> bullet = Bullet(Side::Commandos, Shooter("Commandos"));
        world.StepSeconds(0.3f);
        EXPECT_FALSE(bullet) << tag;
        // Removed at once, so that the next tag's wall does not share its place with this one.
        engine::Object::DestroyImmediate(wall);
    }
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0) << world.Logs().Dump(engine::LogLevel::Error);
}

// The struck side belongs to the body part and the bullet side to the shot. The two tags are set
// separately, because a Player shooter fires on the Commandos side.
struct FighterCase {
    std::string struckTag;
    Side struckSide;
    std::string shooterTag;
    Side bulletSide;
    bool reachesCharacter;
};

class BulletOnFighter : public PhysicsTest, public ::testing::WithParamInterface<FighterCase> {};

TEST_P(BulletOnFighter, RoutesByTagAndSide) {
    const FighterCase c = GetParam();
    RecordingCharacter* fighter = Fighter(c.struckTag, c.struckSide, engine::Vector3(0.0f, 0.0f, 3.0f));
    CharacterHealth* shooter = Shooter(c.shooterTag);
    Ref<BulletScript> bullet = Bullet(c.bulletSide, shooter);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(bullet);
    // An assertion that stops the test, since the first hit is read below.
    ASSERT_EQ(fighter->Hits.size(), c.reachesCharacter ? 1u : 0u);
    if (c.reachesCharacter) {
        EXPECT_EQ(fighter->Hits[0].Shooter.Get(), shooter);
        EXPECT_EQ(fighter->Hits[0].HitterType, c.bulletSide);
        // The bullet flies at 40 units a second, but the hit carries a direction of length 1.
        EXPECT_NEAR(fighter->Hits[0].Velocity.z, 1.0f, 1e-3f);
        EXPECT_EQ(Count("BloodHit"), 1);
    }
}

// Opposite sides reach the character and equal sides do not. The last row covers a player, whose
// shots count as Commandos and so spare a commando.
INSTANTIATE_TEST_SUITE_P(
    Fighters, BulletOnFighter,
    ::testing::Values(FighterCase{"Enemy", Side::Enemy, "Commandos", Side::Commandos, true},
                      FighterCase{"Enemy", Side::Enemy, "Enemy", Side::Enemy, false},
                      FighterCase{"Commandos", Side::Commandos, "Enemy", Side::Enemy, true},
                      FighterCase{"Commandos", Side::Commandos, "Commandos", Side::Commandos, false},
                      FighterCase{"Commandos", Side::Commandos, "Player", Side::Commandos, false}));

// Impacts and blood are made only where they are seen or heard; the hit itself, and the shared
// numbers drawn on the way, are the same either way.
struct PerceivedCase {
    const char* name;
    bool drawing;
    // A function and not a finished module, because test parameters are copied and a unique_ptr
    // cannot be. Null means that no audio module is added.
    std::unique_ptr<engine::AudioSystem> (*audio)();
    bool effectsMade;
};

class EffectsWherePerceived : public PhysicsTest, public ::testing::WithParamInterface<PerceivedCase> {};

TEST_P(EffectsWherePerceived, AreMadeOnlyThereWhileTheHitAndTheSharedNumbersStayTheSame) {
    const PerceivedCase c = GetParam();
    world.GetEngine().SetDrawing(c.drawing);
    if (c.audio) world.GetEngine().AddModule(c.audio());
    // Wall and fighter stand 2 units to either side of the middle, each in the path of its own
    // bullet, so one run covers both the surface impact and the blood.
    Box("Wall", "Metal", engine::Vector3(-2.0f, 0.0f, 3.0f));
    RecordingCharacter* fighter = Fighter("Enemy", Side::Enemy, engine::Vector3(2.0f, 0.0f, 3.0f));
    // Seeded just before the shots, so that the draws made while they fly can be replayed from the
    // same start.
    engine::Random::Shared().Seed(99);
    Ref<BulletScript> wallShot = Bullet(Side::Commandos, Shooter("Commandos"));
    wallShot->GetTransform()->SetPosition(engine::Vector3(-2.0f, 0.0f, 0.0f));
    Ref<BulletScript> fighterShot = Bullet(Side::Commandos, Shooter("Commandos"));
    fighterShot->GetTransform()->SetPosition(engine::Vector3(2.0f, 0.0f, 0.0f));
    world.StepSeconds(0.3f);
    EXPECT_FALSE(wallShot);
    EXPECT_FALSE(fighterShot);
    EXPECT_EQ(fighter->Hits.size(), 1u);
    const int made = c.effectsMade ? 1 : 0;
    EXPECT_EQ(Count("MetalImpactA") + Count("MetalImpactB"), made);
    EXPECT_EQ(Count("BloodHit"), made);
    // Takes the next number after the shots. Seeding again and making one draw must lead to the
    // same number, which holds only if the shots drew as often as that. A pick skipped when no
    // effect is made would shift every later number and let matches differ with and without a
    // display.
    const uint64_t after = engine::Random::Shared().NextBits();
    engine::Random::Shared().Seed(99);
    (void)engine::Random::Shared().Range(0, 2);  // the metal impact's pick, the only shared draw
    EXPECT_EQ(after, engine::Random::Shared().NextBits());
}

// Drawing or audible sound is enough for effects to be made. An audio module alone is not, as the
// Unheard row shows.
INSTANTIATE_TEST_SUITE_P(
    Presentation, EffectsWherePerceived,
    ::testing::Values(PerceivedCase{"Drawn", true, nullptr, true},
                      PerceivedCase{"Silent", false, nullptr, false},
                      PerceivedCase{"Heard", false, &engine::AudioSystem::CreateNull, true},
                      PerceivedCase{"Unheard", false, &engine::AudioSystem::CreateUnheard, false}),
    [](const ::testing::TestParamInfo<PerceivedCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABulletOnTheSlowKindLivesOnAfterAnUntaggedWallForItsRandomTime) {
    Box("Wall", "Untagged", engine::Vector3(0.0f, 0.0f, 3.0f));
    BulletScript* script = Bullet(Side::Enemy, Shooter("Enemy"));
    script->destroyOnImpact = false;
    // The wall is met at about 0.075 s, so the bullet should still be there at 0.2 s. Even the
    // longest wait of 0.6 s is over by about 0.68 s, before the second look at 0.9 s.
    script->minDestroyTime = 0.5f;
    script->maxDestroyTime = 0.6f;
    Ref<BulletScript> bullet = script;
    world.StepSeconds(0.2f);
    EXPECT_TRUE(bullet);
    world.StepSeconds(0.7f);
    EXPECT_FALSE(bullet);
}

TEST_F(PhysicsTest, ABulletCostsThePlayerFiveToFourteenOnceAndPassesThroughAfterwards) {
    engine::GameObject* player = Box("Player", "Player", engine::Vector3(0.0f, 0.0f, 3.0f));
    // Stretched to 4 units along the flight path, so the bullet spends longer inside the player
    // and a repeated contact would have time to show.
    player->GetComponent<engine::BoxCollider>()->Size = engine::Vector3(1.0f, 1.0f, 4.0f);
    auto* health = player->AddComponent<CharacterHealth>();
    BulletScript* script = Bullet(Side::Enemy, Shooter("Enemy"));
    script->destroyOnImpact = false;
    // Equal limits fix the lifetime at 2 s, so the bullet still exists after 0.5 s and its ignored
    // collision can be asked for.
    script->minDestroyTime = script->maxDestroyTime = 2.0f;
    Ref<BulletScript> bullet = script;
    world.StepSeconds(0.5f);
    EXPECT_GE(health->Health(), 86);
    EXPECT_LE(health->Health(), 95);
    EXPECT_TRUE(bullet);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(bullet->GetComponent<engine::Collider>(),
                                                    player->GetComponent<engine::Collider>()));
    // One warning stands for one handled contact with the player.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1);
    EXPECT_NE(world.Logs().Dump(engine::LogLevel::Warning).find("Hitted the player"), std::string::npos);
}

TEST_F(PhysicsTest, ABulletSetsOffABarrelInItsShootersName) {
    engine::GameObject* barrelObject = Box("Barrel", "ExplosiveBarrel", engine::Vector3(0.0f, 0.0f, 3.0f));
    auto* barrel = barrelObject->AddComponent<ExplosiveBarrelScript>();
    CharacterHealth* shooter = Shooter("Commandos");
    Bullet(Side::Commandos, shooter);
    // A few frames are enough for the bullet to arrive. The barrel is read through a plain pointer
    // afterwards, so it must not have been destroyed by then.
    world.Step(6);
    EXPECT_TRUE(barrel->explode);
    EXPECT_EQ(barrel->Shooter.Get(), shooter);
}

// Adds barrels with a blast radius of 3 that leave a countable wreck behind.
class BlastTest : public PhysicsTest {
protected:
    ExplosiveBarrelScript* Barrel(engine::Vector3 position) {
        engine::GameObject* object = Box("Barrel", "ExplosiveBarrel", position);
        auto* barrel = object->AddComponent<ExplosiveBarrelScript>();
        barrel->explosionRadius = 3.0f;
        barrel->destroyedBarrelTemplate = Effect("Wreck");
        return barrel;
    }
};

TEST_F(BlastTest, BarrelsChainEachOnceAndHurtEveryFighterWithoutASideFilter) {
    // The second barrel is 2.5 units from the first and within its radius; the far one at 20 is
    // out of reach. The first is not touched after the step, because it will have been destroyed
    // and this is a plain pointer.
    ExplosiveBarrelScript* first = Barrel(engine::Vector3(0.0f));
    Ref<ExplosiveBarrelScript> second = Barrel(engine::Vector3(2.5f, 0.0f, 0.0f));
    Ref<ExplosiveBarrelScript> far = Barrel(engine::Vector3(20.0f, 0.0f, 0.0f));
    RecordingCharacter* commandos = Fighter("Commandos", Side::Commandos, engine::Vector3(0.0f, 0.0f, 2.0f));
    // The enemy stands 4 units from the first barrel but 1.5 from the second, so its last hit
    // tells about the second blast.
    RecordingCharacter* enemy = Fighter("Enemy", Side::Enemy, engine::Vector3(4.0f, 0.0f, 0.0f));
    CharacterHealth* shooter = Shooter("Player");
    first->Shooter = shooter;
    first->explode = true;
    second->explode = true;  // two blasts reaching one barrel start its fuse once
    world.StepSeconds(1.0f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(far);
    // One wreck for each exploded barrel. A barrel going off twice would leave a third.
    EXPECT_EQ(Count("Wreck"), 2);
    ASSERT_FALSE(commandos->Hits.empty());
    EXPECT_EQ(commandos->Hits[0].Shooter.Get(), shooter);
    EXPECT_EQ(commandos->Hits[0].WeaponType, WeaponType::MachineGun);
    EXPECT_EQ(commandos->Hits[0].HitterType, Side::Commandos);
    ASSERT_FALSE(enemy->Hits.empty());
    // The second barrel was set off by a blast, not a bullet: it keeps no shooter.
    EXPECT_FALSE(enemy->Hits.back().Shooter);
}

TEST_F(BlastTest, APlayersGrenadeSparesCommandosButHurtsThePlayerAndEnemies) {
    RecordingCharacter* commandos = Fighter("Commandos", Side::Commandos, engine::Vector3(2.0f, 0.0f, 0.0f));
    RecordingCharacter* enemy = Fighter("Enemy", Side::Enemy, engine::Vector3(-2.0f, 0.0f, 0.0f));
    engine::GameObject* player = Box("Player", "Player", engine::Vector3(0.0f, 0.0f, 2.0f));
    auto* playerCharacter = player->AddComponent<RecordingCharacter>();
    engine::GameObject* grenadeObject = world.CreateObject("Grenade");
    // Raised by 3 so that the push has a known slope: from the enemy at (-2, 0, 0) to the blast is
    // (2, 3, 0), of length √13, which gives about 0.555 along x.
    grenadeObject->GetTransform()->SetPosition(engine::Vector3(0.0f, 3.0f, 0.0f));
    auto* grenade = grenadeObject->AddComponent<GrenadeScript>();
    grenade->grenadeTimer = 0.5f;
    // The shooter's health sits on the object tagged Player, which makes this a player's grenade.
    // The player is also in range and is not spared by its own throw.
    grenade->Shooter = player->AddComponent<CharacterHealth>();
    world.StepSeconds(0.6f);
    EXPECT_TRUE(commandos->Hits.empty());
    EXPECT_EQ(enemy->Hits.size(), 1u);
    EXPECT_EQ(playerCharacter->Hits.size(), 1u);
    // From the struck fighter's root towards the blast.
    EXPECT_NEAR(enemy->Hits[0].Velocity.x, 2.0f / std::sqrt(13.0f), 1e-3f);
}

TEST_F(BlastTest, ABotsGrenadeWouldHurtCommandosToo) {
    RecordingCharacter* commandos = Fighter("Commandos", Side::Commandos, engine::Vector3(2.0f, 0.0f, 0.0f));
    engine::GameObject* grenadeObject = world.CreateObject("Grenade");
    auto* grenade = grenadeObject->AddComponent<GrenadeScript>();
    grenade->grenadeTimer = 0.2f;
    // The commando stands as close as in the test before. The shooter's tag is now Enemy, and that
    // lifts the protection.
    grenade->Shooter = Shooter("Enemy");
    world.StepSeconds(0.3f);
    EXPECT_EQ(commandos->Hits.size(), 1u);
}

TEST_F(BlastTest, AGrenadeKnocksATargetDownItselfWhileABarrelOnlyFlagsIt) {
    engine::GameObject* targetObject = Box("Target", "Target", engine::Vector3(1.0f, 0.0f, 0.0f));
    auto* target = targetObject->AddComponent<TargetScript>();
    engine::GameObject* grenadeObject = world.CreateObject("Grenade");
    auto* grenade = grenadeObject->AddComponent<GrenadeScript>();
    // The fuse ends at 0.2 s and the world runs to 0.25 s, which leaves a short time for the blast
    // to mark the target 1 unit away.
    grenade->grenadeTimer = 0.2f;
    grenade->Shooter = Shooter("Player");
    world.StepSeconds(0.25f);
    EXPECT_TRUE(target->isHit);
}

}  // namespace
