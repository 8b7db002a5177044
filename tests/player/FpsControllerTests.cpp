/*
 * Drives the arena's player with scripted keys and mouse and checks what its controller does to
 * the body, the arms and the weapons. The PlayerArena fixture gives each test a new game, but the
 * cases inside a test share that game, so they put the body back and release their keys. The tests
 * of faulty settings work on copies of the player whose fields are changed before their first
 * step. The last test runs the content check on the player itself, without stepping the game.
 */
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameBalance.h"
#include "tests/player/PlayerArenaFixture.h"

namespace {

using engine::KeyCode;
using engine::Vector3;
using player_testing::PlayerArena;

class FpsControllerTest : public PlayerArena {
protected:
    engine::Rigidbody& Body() { return *controller->GetComponent<engine::Rigidbody>(); }
    // Moves the body without carrying speed over from the case before; the step lets the game take
    // up the new place before anything is measured.
    void PlaceAt(const Vector3& position) {
        controller->GetTransform()->SetPosition(position);
        Body().SetVelocity(Vector3(0.0f));
        game->Step();
    }
    // Leaves out y, so falling does not count: a velocity of (3, -5, 4) gives 5.
    float HorizontalSpeed() {
        const Vector3 v = Body().Velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
};

TEST_F(FpsControllerTest, AnyKeyMovesAtTheWalkingOrTheRunningSpeed) {
    struct Case {
        KeyCode key;
        bool run;
    };
    // Four cases cover all four direction keys and both speeds, two keys for each speed.
    const Case cases[] = {{KeyCode::W, false}, {KeyCode::A, false}, {KeyCode::S, true}, {KeyCode::D, true}};
    const Veltrum::GameBalance& balance = *Data().BalanceConfig;
    for (const Case& c : cases) {
        PlaceAt(Vector3(4.0f, 1.0f, -12.0f));
        Land();
        if (c.run) Keys().PressKey(KeyCode::LeftShift);
        Keys().PressKey(c.key);
        // A second to speed up, so the final speed is measured and not the acceleration.
        Run(1.0f);
        EXPECT_NEAR(HorizontalSpeed(), c.run ? balance.PlayerRunSpeed : balance.PlayerMoveSpeed, 0.2f)
            << static_cast<int>(c.key);
        Keys().ReleaseKey(c.key);
        // Released in the walking cases as well, where it was not pressed. The half second after
        // it lets the body slow down.
        Keys().ReleaseKey(KeyCode::LeftShift);
        Run(0.5f);
    }
}

TEST_F(FpsControllerTest, OnlyAGroundedBodyJumps) {
    PlaceAt(Vector3(4.0f, 1.0f, -12.0f));
    Land();
    ASSERT_TRUE(controller->IsGrounded());
    Keys().PressKey(KeyCode::Space);
    game->Step(2);
    Keys().ReleaseKey(KeyCode::Space);
    const float launch = Body().Velocity().y;
    EXPECT_GT(launch, 2.0f) << "the jump impulse lifts the body";
    // Short enough that the body is still in the air for the second press. With a gravity of 9.81
    // this wait alone takes about 1 off the upward speed and the two steps below take more, so
    // without a second impulse the speed ends more than 1 below launch.
    Run(0.1f);
    Keys().PressKey(KeyCode::Space);
    game->Step(2);
    Keys().ReleaseKey(KeyCode::Space);
    EXPECT_LT(Body().Velocity().y, launch - 1.0f) << "a press in the air gives no second impulse";
}

TEST_F(FpsControllerTest, InTheAirSteeringStopsAtAWallInsteadOfSticking) {
    struct Case {
        const char* where;
        float x;
        bool atWall;
    };
    // The inner face of the east wall is at x = 22; the capsule's radius is 0.4.
    const Case cases[] = {{"open ground", 0.0f, false}, {"at the wall", 21.58f, true}};
    // At x = 21.58 the capsule reaches 21.98, which leaves a gap of 0.02 to the wall: close enough
    // to push against at once, without starting inside it.
    for (const Case& c : cases) {
        // Starts at a height of 3, so the steering is measured while the body is still falling.
        PlaceAt(Vector3(c.x, 3.0f, 0.0f));
        Keys().PressKey(KeyCode::D);
        Run(0.3f);
        if (c.atWall) {
            EXPECT_NEAR(Body().Velocity().x, 0.0f, 0.3f) << c.where;
        } else {
            EXPECT_GT(Body().Velocity().x, 4.0f) << c.where;
        }
        // D stays pressed during the rest of the fall. A body held up by friction against the wall
        // would still be too high at the check below.
        Run(0.9f);
        EXPECT_LT(controller->GetTransform()->Position().y, 1.2f) << c.where << ": the body came down";
        Keys().ReleaseKey(KeyCode::D);
        Run(0.3f);
    }
}

TEST_F(FpsControllerTest, TheLookStopsAtTheVerticalBounds) {
    const float directions[] = {1.0f, -1.0f};
    // The second sweep starts where the first one ended, so it crosses the whole range from one
    // bound to the other.
    for (const float direction : directions) {
        for (int frame = 0; frame < 120; ++frame) {
            Keys().MoveMouseBy(engine::Vector2(0.0f, direction * 4000.0f));
            game->Step();
            float pitch = engine::Math::EulerAngles(controller->arms->Rotation()).x;
            // Angles may come back between 0 and 360: a pitch of 350 becomes -10, so one
            // comparison serves both bounds.
            if (pitch > 180.0f) pitch -= 360.0f;
            // Checked in each frame, since an overshoot that is corrected a frame later would not
            // show at the end.
            ASSERT_LE(std::abs(pitch), 90.0f) << "frame " << frame;
        }
    }
}

TEST_F(FpsControllerTest, KeyTwoShowsTheHandgunAndTellsTheHud) {
    int changes = 0;
    // Added after the arena has started, so the count holds only changes made from here on.
    Data().OnChangeWeapon.AddListener([&changes] { ++changes; });
    Keys().PressKey(KeyCode::Alpha2);
    game->Step(2);
    Keys().ReleaseKey(KeyCode::Alpha2);
    game->Step();
    EXPECT_FALSE(rifle->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(handgun->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Data().WeaponTotalAmmo, handgun->ammo);
    EXPECT_GT(changes, 0);
}

TEST_F(FpsControllerTest, LookLimitsAreCorrectedAtStartWithAWarning) {
    struct Case {
        float min;
        float max;
        float expectedMin;
        float expectedMax;
        const char* warning;
    };
    const Case cases[] = {
        {-120.0f, 90.0f, -90.0f, 90.0f, "Rotation restrictions should be between -90 and 90 degrees."},
        {30.0f, 10.0f, 10.0f, 30.0f, "maxVerticalAngle should be greater than minVerticalAngle."},
    };
    for (const Case& c : cases) {
        // The arena's own controller has already started. A copy still has its start check ahead,
        // and the fields set before the step are what that check sees.
        engine::GameObject* copy = engine::Object::Instantiate(*controller->GetGameObject());
        auto* fresh = copy->GetComponent<FPSControllerVrek::FpsController>();
        fresh->minVerticalAngle = c.min;
        fresh->maxVerticalAngle = c.max;
        game->Step();
        EXPECT_EQ(fresh->minVerticalAngle, c.expectedMin);
        EXPECT_EQ(fresh->maxVerticalAngle, c.expectedMax);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, c.warning))
            << logs.Dump(engine::LogLevel::Warning);
        // Removed at once, so the copy does not keep running beside the next case's copy.
        engine::Object::DestroyImmediate(copy);
    }
}

TEST_F(FpsControllerTest, AMissingArmsReferenceIsOneErrorAndNoCrash) {
    engine::GameObject* copy = engine::Object::Instantiate(*controller->GetGameObject());
    auto* fresh = copy->GetComponent<FPSControllerVrek::FpsController>();
    fresh->arms = nullptr;
    // Several frames, so an error repeated in each update would appear more than once.
    game->Step(3);
    EXPECT_FALSE(fresh->EnabledSelf());
    const std::string errors = logs.Dump(engine::LogLevel::Error);
    const size_t first = errors.find("FpsController needs its arms");
    ASSERT_NE(first, std::string::npos) << errors;
    // Searching on from just behind the first hit finds a second copy of the message, if there is
    // one.
    EXPECT_EQ(errors.find("FpsController needs its arms", first + 1), std::string::npos) << "one line, once";
    engine::Object::DestroyImmediate(copy);
}

}  // namespace

#include "app/ContentRules.h"

namespace {

// The breakages are not undone, so later cases still contain the earlier ones; the count is
// therefore at least 1 and not exact. The log also grows from case to case, which works because
// each expected text is different.
TEST_F(FpsControllerTest, AContentCheckNamesEachMissingReference) {
    struct Case {
        const char* expected;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // fixture as an argument; they reach its members because those are public.
        void (*breakIt)(PlayerArena&);
    };
    const Case cases[] = {
        {"Player: FpsController.arms: missing", [](PlayerArena& arena) { arena.controller->arms = nullptr; }},
        {"Player/Arms/Rifle: AutomaticGunScriptVrek.gunCamera: missing",
         [](PlayerArena& arena) { arena.rifle->gunCamera = nullptr; }},
        {"Player/Arms/Handgun: HandgunScriptVrek.Spawnpoints.bulletSpawnPoint: missing",
         [](PlayerArena& arena) { arena.handgun->Spawnpoints.bulletSpawnPoint = nullptr; }},
        {"Player/Arms/Rifle: AutomaticGunScriptVrek.fireRate: 0 is not above 0",
         [](PlayerArena& arena) { arena.rifle->fireRate = 0.0f; }},
        {"Player/Arms/Rifle: AutomaticGunScriptVrek.fireRate: -5 is not above 0",
         [](PlayerArena& arena) { arena.rifle->fireRate = -5.0f; }},
        {"Player/Arms/Handgun: HandgunScriptVrek.ammo: 0 is no magazine (1 at least)",
         [](PlayerArena& arena) { arena.handgun->ammo = 0; }},
    };
    for (const Case& c : cases) {
        c.breakIt(*this);
        EXPECT_GE(CheckContentRules({controller->GetGameObject()}, "arena.json"), 1);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, std::string("arena.json: ") + c.expected))
            << logs.Dump(engine::LogLevel::Error);
    }
}

}  // namespace
