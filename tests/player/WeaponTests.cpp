/*
 * Plays the guns and grenades through simulated keys and mouse buttons, frame by frame, and checks
 * the outcome in the game data, the gun scripts and their animators. The fixture first turns the
 * view upward; Select then taps a key, and HoldFire holds the trigger and notes when the shot
 * counter rises. Ammo, the chosen gun and routines under way carry over from one step of a test to
 * the next, so the waits between steps are part of the checks.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "combat/BulletScript.h"
#include "combat/GrenadeScript.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameBalance.h"
#include "tests/player/PlayerArenaFixture.h"

namespace {

using engine::KeyCode;
using player_testing::PlayerArena;

class WeaponTest : public PlayerArena {
protected:
    void SetUp() override {
        PlayerArena::SetUp();
        // Aim at the sky so that no bullet meets a wall.
        for (int frame = 0; frame < 30; ++frame) {
            // Every move is followed by its own step, so the view turns over 30 frames of input
            // instead of one huge jump.
            Keys().MoveMouseBy(engine::Vector2(0.0f, 3000.0f));
            game->Step();
        }
    }
    // Taps a key over four frames: two with it down and two with it up, so a later tap of the same
    // key counts as a new press. Callers that measure time must allow for these frames.
    void Select(KeyCode key) {
        Keys().PressKey(key);
        game->Step(2);
        Keys().ReleaseKey(key);
        game->Step(2);
    }
    // Game times of the shots fired while the mouse button is held.
    std::vector<double> HoldFire(float seconds) {
        std::vector<double> shots;
        Keys().PressMouseButton(0);
        // The counter is read before the first step, so shots from earlier in the test are left
        // out.
        int count = Data().ShootsCount;
        for (int frame = 0; frame < Frames(seconds); ++frame) {
            game->Step();
            // Adds one entry per shot even when the counter rises by more than one in a frame;
            // such shots share the same time.
            for (; count < Data().ShootsCount; ++count) shots.push_back(engine::Time::TimeAsDouble());
        }
        Keys().ReleaseMouseButton(0);
        // One more frame lets the game see the button released before the caller goes on.
        game->Step();
        return shots;
    }
};

TEST_F(WeaponTest, HeldFireKeepsEachGunsCadence) {
    struct Case {
        KeyCode select;
        float leastGap;
        int mostInASecond;
    };
    // The rifle fires ten a second; the handgun once per 0.33 s while the button stays down.
    const Case cases[] = {{KeyCode::Alpha1, 0.1f, 10}, {KeyCode::Alpha2, 0.33f, 4}};
    for (const Case& c : cases) {
        Select(c.select);
        const std::vector<double> shots = HoldFire(1.0f);
        // One shot fewer than the most is accepted, so 9 or 10 for the rifle and 3 or 4 for the
        // handgun. The lower bound also makes sure that there are gaps to compare below.
        ASSERT_GE(static_cast<int>(shots.size()), c.mostInASecond - 1);
        ASSERT_LE(static_cast<int>(shots.size()), c.mostInASecond);
        // The 1e-4 absorbs rounding in the time differences.
        for (size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i] - shots[i - 1], c.leastGap - 1e-4);
        Run(1.5f);
    }
}

TEST_F(WeaponTest, BulletsSpreadSidewaysWithinTheBalanceOnly) {
    std::vector<BulletScript*> bullets;
    Keys().PressMouseButton(0);
    for (int frame = 0; frame < 40; ++frame) {
        game->Step();
        for (BulletScript* bullet : game->GetEngine().FindObjectsOfType<BulletScript>()) {
            // Each of the player's bullets is measured once, in the first frame it is seen, before
            // further flight can change its velocity.
            if (bullet->Shooter.Get() == health && bullet->BulletBody &&
                std::find(bullets.begin(), bullets.end(), bullet) == bullets.end()) {
                bullets.push_back(bullet);
                const engine::Vector3 f = bullet->GetTransform()->Forward() * rifle->bulletForce;
                const engine::Vector3 v = bullet->BulletBody->Velocity();
                // The balance value is a fraction of the bullet's speed: at 0.1 and a force of
                // 400, x and z may each stray by 40, plus a little for rounding.
                const float limit = Data().BalanceConfig->MachineGunIdleSprint * rifle->bulletForce + 1e-3f;
                EXPECT_LE(std::abs(v.x - f.x), limit);
                EXPECT_LE(std::abs(v.z - f.z), limit);
                EXPECT_NEAR(v.y, f.y, 1e-3f) << "no spread on the height";
                EXPECT_EQ(bullet->ShooterType, BodyPart::HitterType::Commandos);
            }
        }
    }
    Keys().ReleaseMouseButton(0);
    // Without this the test would pass with no bullet found, as the checks above sit inside the
    // loop.
    EXPECT_GE(bullets.size(), 3u);
}

TEST_F(WeaponTest, AnEmptyMagazineStopsFireUntilTheAutomaticReload) {
    // Eight seconds must cover a full magazine, the reload delay and at least one shot after it.
    const std::vector<double> shots = HoldFire(8.0f);
    ASSERT_GE(shots.size(), static_cast<size_t>(rifle->ammo));
    // With a magazine of 30, shots[29] is the one that empties it and shots[30] the first after
    // the reload. The two size checks keep these indexes in range.
    const double emptied = shots[static_cast<size_t>(rifle->ammo) - 1];
    ASSERT_GT(shots.size(), static_cast<size_t>(rifle->ammo)) << "firing goes on after the reload";
    const double next = shots[static_cast<size_t>(rifle->ammo)];
    EXPECT_GE(next - emptied, rifle->autoReloadDelay) << "nothing fires while the magazine is empty";
}

TEST_F(WeaponTest, ReloadWithBulletsLeftRefillsAtOnce) {
    HoldFire(0.5f);
    ASSERT_LT(rifle->currentAmmo, rifle->ammo);
    // The refill must show within the four frames of the key tap, so the rounds are there while
    // the animation still plays.
    Select(KeyCode::R);
    EXPECT_EQ(rifle->currentAmmo, rifle->ammo);
    EXPECT_TRUE(rifle->anim->GetCurrentStateInfo(0).IsName("Reload Ammo Left"));
    EXPECT_TRUE(HoldFire(0.3f).empty()) << "the reload animation blocks firing";
}

TEST_F(WeaponTest, AimingNarrowsTheCameraAndReleasingWidensItAgain) {
    engine::Camera& camera = *rifle->gunCamera;
    Keys().PressMouseButton(1);
    Run(1.0f);
    // The view gets a second to settle and may still be half a degree off.
    EXPECT_NEAR(camera.FieldOfView, rifle->ironSightsAimFOV, 0.5f);
    EXPECT_TRUE(rifle->isAiming);
    Keys().ReleaseMouseButton(1);
    Run(1.0f);
    EXPECT_NEAR(camera.FieldOfView, rifle->defaultFov, 0.5f);
}

TEST_F(WeaponTest, AnEmptyHandgunLocksItsSlideBack) {
    Select(KeyCode::Alpha2);
    // With the automatic reload on, the magazine would fill again and the locked slide could not
    // be observed.
    handgun->autoReload = false;
    // Allows 0.4 s a round, more than the 0.33 s between shots. Seven rounds, for example, would
    // get 3.3 s and need about 2 s.
    HoldFire(static_cast<float>(handgun->ammo) * 0.4f + 0.5f);
    ASSERT_EQ(handgun->currentAmmo, 0);
    EXPECT_TRUE(handgun->anim->GetBool("Out Of Ammo Slider"));
    EXPECT_EQ(handgun->anim->GetLayerWeight(HandgunScriptVrek::SLIDE_LAYER), 1.0f);
    EXPECT_TRUE(HoldFire(0.5f).empty());
    Select(KeyCode::R);
    game->Step();
    // The layer's weight drops soon after the reload key, while the animator flag is cleared only
    // once the slide timer has run out.
    EXPECT_EQ(handgun->anim->GetLayerWeight(HandgunScriptVrek::SLIDE_LAYER), 0.0f);
    Run(handgun->sliderBackTimer);
    EXPECT_FALSE(handgun->anim->GetBool("Out Of Ammo Slider"));
}

TEST_F(WeaponTest, EachThrowCountsOneGrenadeAndThrowsWaitForEachOther) {
    Select(KeyCode::G);
    Run(rifle->grenadeSpawnDelay);
    EXPECT_EQ(Data().GrenadesCount, 1);
    // This second tap comes while the first throw is still under way; the second that follows
    // would be enough for a wrongly accepted throw to be counted.
    Select(KeyCode::G);
    Run(1.0f);
    EXPECT_EQ(Data().GrenadesCount, 1) << "one throw at a time";
    Run(1.5f);
    Select(KeyCode::G);
    Run(rifle->grenadeSpawnDelay);
    EXPECT_EQ(Data().GrenadesCount, 2);
}

// Thrown with the body against a thin wall, the grenade would appear inside it past its middle and
// come out on the far side; it must stay on the thrower's side however near the wall is.
TEST_F(WeaponTest, AGrenadeThrownAtAWallStaysOnTheThrowersSide) {
    constexpr float THICKNESS = 0.4f;
    // Distance from the body's centre to the wall's near face: touching it (the throw point lies
    // 0.3 m inside), near enough for the grenade to overlap it, and clear of it but within the
    // grenade's first step of flight.
    const float gaps[] = {0.42f, 0.62f, 1.2f};
    engine::Engine& engine = game->GetEngine();
    // The walls are 4 m wide and their centres 8 m apart, so the one left from an earlier case
    // does not reach into the next.
    float x = -12.0f;
    for (const float gap : gaps) {
        controller->GetTransform()->SetPositionAndRotation(engine::Vector3(x, 1.0f, 0.0f),
                                                           engine::QuaternionIdentity());
        controller->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vector3(0.0f));
        // The setup aimed at the sky; the throw has to go level along +z, towards the wall.
        controller->arms->SetRotation(engine::QuaternionIdentity());
        engine::GameObject* wall = engine.CreateObject("Wall", nullptr, nullptr);
        // Half the thickness is added so that the near face lies at the gap: 0.42 + 0.2 puts the
        // centre at 0.62.
        wall->GetTransform()->SetPosition(engine::Vector3(x, 2.0f, gap + THICKNESS * 0.5f));
        wall->GetTransform()->SetLocalScale(engine::Vector3(4.0f, 4.0f, THICKNESS));
        wall->AddComponent<engine::BoxCollider>();
        Land();
        Select(KeyCode::G);
        Run(rifle->grenadeSpawnDelay);
        std::vector<GrenadeScript*> grenades = engine.FindObjectsOfType<GrenadeScript>();
        ASSERT_EQ(grenades.size(), 1u) << "gap " << gap;
        float farthest = grenades[0]->GetTransform()->Position().z;
        for (int frame = 0; frame < Frames(1.0f); ++frame) {
            game->Step();
            // The largest z is kept, so a grenade that enters the wall and bounces back out still
            // fails.
            farthest = std::max(farthest, grenades[0]->GetTransform()->Position().z);
        }
        EXPECT_LT(farthest, gap) << "gap " << gap << ": the grenade got into or through the wall";
        // Removed so that the next case finds exactly one grenade; the wait after it lets this
        // throw end, since a new one is refused until then.
        engine::Object::Destroy(grenades[0]->GetGameObject());
        Run(2.0f);
        x += 8.0f;
    }
}

// A gun hidden by a switch loses its routines under way; shown again, it must not stay stuck in
// the state they would have ended.
TEST_F(WeaponTest, AGunSwitchedAwayMidRoutineWorksAgainWhenShown) {
    struct Case {
        const char* name;
        KeyCode gun;
        KeyCode other;
        std::function<void()> leave;  // starts the routine the switch cuts short
        std::function<void()> check;  // after the switch back and a wait
    };
    // Each leave step stops while a routine is pending. In the first case 0.05 s of fire leaves
    // most of the 0.33 s shot delay still to run when the gun is hidden.
    const Case cases[] = {
        {"handgun shot delay", KeyCode::Alpha2, KeyCode::Alpha1, [&] { HoldFire(0.05f); },
         [&] { EXPECT_FALSE(HoldFire(0.5f).empty()) << "the held button fires again"; }},
        {"rifle automatic reload", KeyCode::Alpha1, KeyCode::Alpha2,
         [&] {
             // One round left means that the next shot empties the magazine and starts the
             // automatic reload.
             rifle->currentAmmo = 1;
             HoldFire(0.2f);
             ASSERT_EQ(rifle->currentAmmo, 0);
         },
         [&] {
             Run(rifle->autoReloadDelay);
             EXPECT_EQ(rifle->currentAmmo, rifle->ammo);
         }},
        {"handgun slide release", KeyCode::Alpha2, KeyCode::Alpha1,
         [&] {
             handgun->autoReload = false;
             handgun->currentAmmo = 0;
             game->Step(2);
             ASSERT_TRUE(handgun->anim->GetBool("Out Of Ammo Slider"));
             Select(KeyCode::R);
         },
         [&] {
             Run(handgun->sliderBackTimer);
             EXPECT_FALSE(handgun->anim->GetBool("Out Of Ammo Slider"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.gun);
        // Gives the gun time to become ready, and what the previous case left behind time to
        // settle.
        Run(1.0f);
        c.leave();
        Select(c.other);
        Select(c.gun);
        Run(0.5f);
        c.check();
    }
}

}  // namespace
