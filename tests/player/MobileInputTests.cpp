/*
 * Checks how fingers on a small on-screen layout turn into the fields of MobileInput. The helpers
 * change the scripted fingers and step the world, after which the tests read the movement, look
 * and button values. The fixture starts in desktop mode, so tests of touch behaviour call Touch
 * first. Some tests skip the fingers and write fields or call button handlers directly, to set up
 * a state that reset, pause or mode changes must then handle.
 */
#include <gtest/gtest.h>

#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "player/MobileInput.h"
#include "player/PlayerRegistration.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace {

using engine::Vector2;

// SetUp names this layer RaycastTarget. The blocking depends on that name: once it is cleared,
// even the stick no longer blocks.
constexpr int LOOK_BLOCKING = 9;
// The stick's base: radius 100 around this point.
const Vector2 STICK{150.0f, 150.0f};
// The button is 100 wide and high around this point, so it covers x from 650 to 750 and y from 100
// to 200.
const Vector2 FIRE_BUTTON{700.0f, 150.0f};
// Clear of both controls: the stick's base ends at x = 250 and y = 250, and the button starts at x
// = 650.
const Vector2 OPEN_SCREEN{450.0f, 400.0f};

// An 800x600 screen with the on-screen controls (a fixed stick bottom left and a fire button
// bottom right, both look-blocking) and an input record that starts in desktop mode.
class MobileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlayerComponents(engine::Registry::Instance());
        ui.world.GetEngine().Settings().Layers[LOOK_BLOCKING] = "RaycastTarget";
        controls = ui.Element("Controls", {400.0f, 300.0f}, {800.0f, 600.0f});
        engine::GameObject* stick = ui.Element("Stick", STICK, {200.0f, 200.0f}, controls);
        stick->AddComponent<engine::Image>();
        stick->SetLayer(LOOK_BLOCKING);
        joystick = stick->AddComponent<engine::Joystick>();
        engine::GameObject* fire = ui.Element("Fire", FIRE_BUTTON, {100.0f, 100.0f}, controls);
        fire->AddComponent<engine::Image>();
        fire->SetLayer(LOOK_BLOCKING);
        fireButton = fire->AddComponent<engine::Button>();
        running = ui.world.CreateObject("Running")->AddComponent<engine::Image>();

        // Its references are filled in before the first world step, as SetUp itself steps nothing.
        input = ui.world.CreateObject("Input")->AddComponent<MobileInput>();
        input->_input = controls;
        input->_joystick = joystick;
        input->_running = running;
        // Wired through the button's events, so a finger on the button sets and clears Fire by way
        // of the UI.
        fireButton->OnPress.AddListener(input, &MobileInput::OnFireDown);
        fireButton->OnRelease.AddListener(input, &MobileInput::OnFireUp);
    }

    // Touch mode, as the match set-up chooses for a phone build.
    void Touch() {
        // This flips the stored mode, so it leads to touch mode only from the desktop start; a
        // second call would switch back.
        input->SetInputType();
        ui.world.Step();
    }

    void Down(int finger, const Vector2& at) {
        ui.input.FingerDown(finger, at);
        ui.world.Step();
    }
    // One step per move, so the look value afterwards is the distance from the finger's last place
    // to the new one.
    void MoveTo(int finger, const Vector2& at) {
        ui.input.FingerMoveTo(finger, at);
        ui.world.Step();
    }
    void Up(int finger) {
        ui.input.FingerUp(finger);
        // The extra step lets the values settle with the finger gone before they are checked or
        // the next finger lands.
        ui.world.Step(2);
    }

    engine::UiTestWorld ui;
    engine::GameObject* controls = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::Button* fireButton = nullptr;
    engine::Image* running = nullptr;
    MobileInput* input = nullptr;
};

// SetInputType inverts IsMobile and applies the result: a stored false ends in touch mode with the
// controls shown and the cursor free, a stored true in desktop mode with the controls hidden and
// the cursor locked.
TEST_F(MobileInputTest, ChoosingTheInputTypeFlipsTheStoredModeOnce) {
    const struct {
        bool stored;
        bool mobile;
        engine::CursorLockMode lock;
    } cases[] = {
        {false, true, engine::CursorLockMode::None},
        {true, false, engine::CursorLockMode::Locked},
    };
    for (const auto& c : cases) {
        input->IsMobile = c.stored;
        input->SetInputType();
        EXPECT_EQ(input->IsMobile, c.mobile);
        EXPECT_EQ(controls->ActiveSelf(), c.mobile);
        EXPECT_EQ(engine::Cursor::Visible(), c.mobile);
        EXPECT_EQ(engine::Cursor::LockState(), c.lock);
    }
    // Neither mode uses Confined, so the value works as a marker: had ChangeInputType touched the
    // cursor, it would now be None or Locked.
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    input->ChangeInputType();
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Confined);
}

TEST_F(MobileInputTest, DesktopModeLeavesTheValuesAlone) {
    // Values that no finger below would produce, so a single write in desktop mode shows up.
    input->MoveAxis = 0.25f;
    input->StrafeAxis = -0.5f;
    input->Run = true;
    input->RotationAxisRaw = Vector2(3.0f, 4.0f);
    Down(0, STICK + Vector2(0.0f, 90.0f));
    Down(1, OPEN_SCREEN);
    MoveTo(1, OPEN_SCREEN + Vector2(20.0f, 0.0f));
    EXPECT_EQ(input->MoveAxis, 0.25f);
    EXPECT_EQ(input->StrafeAxis, -0.5f);
    EXPECT_TRUE(input->Run);
    EXPECT_EQ(input->RotationAxisRaw, Vector2(3.0f, 4.0f));
}

TEST_F(MobileInputTest, OnlyPushingTheStickForwardPastTheThresholdRuns) {
    Touch();
    // The stick's radius of 100 scales the offsets: 80 gives 0.8, which does not run yet, and 81
    // gives 0.81, which does. An offset of 150 is cut to 1. MoveAxis carries the sideways part and
    // StrafeAxis the forward part, and running looks at forward alone, so full deflection sideways
    // or backward does not run.
    const struct {
        Vector2 offset;
        float move;
        float strafe;
        bool run;
    } cases[] = {
        {{0.0f, 80.0f}, 0.0f, 0.8f, false},    {{0.0f, 81.0f}, 0.0f, 0.81f, true},
        {{150.0f, 0.0f}, 1.0f, 0.0f, false},   {{-150.0f, 0.0f}, -1.0f, 0.0f, false},
        {{0.0f, -100.0f}, 0.0f, -1.0f, false},
    };
    for (const auto& c : cases) {
        // Lands at half the offset and then drags. A finger put down 150 away would miss the base,
        // while 75 hits it and the drag may leave it.
        Down(0, STICK + c.offset * 0.5f);
        MoveTo(0, STICK + c.offset);
        EXPECT_FLOAT_EQ(input->MoveAxis, c.move) << c.offset.x << "," << c.offset.y;
        EXPECT_FLOAT_EQ(input->StrafeAxis, c.strafe) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(input->Run, c.run) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(running->Enabled(), c.run) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(input->RotationAxisRaw, Vector2(0.0f)) << "the stick's finger never looks";
        Up(0);
    }
    EXPECT_FALSE(input->Run);
    // The last case left this at -1, so 0 shows that lifting the finger centres the stick.
    EXPECT_EQ(input->StrafeAxis, 0.0f);
}

TEST_F(MobileInputTest, ALoneFingerOnOpenScreenTurnsTheView) {
    Touch();
    Down(0, OPEN_SCREEN);
    EXPECT_FALSE(input->_isJoystickFirst);
    MoveTo(0, OPEN_SCREEN + Vector2(12.0f, -5.0f));
    EXPECT_EQ(input->RotationAxisRaw, Vector2(12.0f, -5.0f));
    // A frame without movement clears the look: the value is the turn of one frame and does not
    // add up.
    ui.world.Step();
    EXPECT_EQ(input->RotationAxisRaw, Vector2(0.0f));
}

TEST_F(MobileInputTest, WithTheStickHeldTheOtherFingerLooks) {
    Touch();
    // The order matters: the finger that lands first decides _isJoystickFirst, and here it is on
    // the stick.
    Down(0, STICK + Vector2(0.0f, 50.0f));
    EXPECT_TRUE(input->_isJoystickFirst);
    Down(1, OPEN_SCREEN);
    MoveTo(1, OPEN_SCREEN + Vector2(7.0f, 3.0f));
    EXPECT_EQ(input->RotationAxisRaw, Vector2(7.0f, 3.0f));
    EXPECT_FLOAT_EQ(input->StrafeAxis, 0.5f);

    // Dragged onto the fire button, both fingers are on controls: the last turn is kept.
    MoveTo(1, FIRE_BUTTON);
    EXPECT_EQ(input->RotationAxisRaw, Vector2(7.0f, 3.0f));
}

TEST_F(MobileInputTest, AFingerOnAButtonPressesItWithoutLooking) {
    Touch();
    Down(0, OPEN_SCREEN);
    Down(1, FIRE_BUTTON);
    EXPECT_TRUE(input->Fire);
    // Both fingers move before a single step, which MoveTo cannot do as it steps after each one.
    // The different offsets tell whose movement was taken: (5, 5) would mean the finger on the
    // button.
    ui.input.FingerMoveTo(0, OPEN_SCREEN + Vector2(-4.0f, 6.0f));
    ui.input.FingerMoveTo(1, FIRE_BUTTON + Vector2(5.0f, 5.0f));
    ui.world.Step();
    EXPECT_EQ(input->RotationAxisRaw, Vector2(-4.0f, 6.0f));
    Up(1);
    EXPECT_FALSE(input->Fire);
}

// With one finger left, what counts is whether the stick is deflected at that moment, not which
// finger came down first. Both cases start with the stick finger first, yet one ends in a look and
// the other does not.
TEST_F(MobileInputTest, TheFingerLeftBehindIsJudgedWhenTheCountDropsToOne) {
    const struct {
        const char* lifted;
        int liftedFinger;
        bool looks;
    } cases[] = {
        {"stick finger: the stick is centred again, so the other finger looks", 0, true},
        {"look finger: the stick is still deflected, so no look", 1, false},
    };
    Touch();
    for (const auto& c : cases) {
        Down(0, STICK + Vector2(40.0f, 0.0f));
        Down(1, OPEN_SCREEN);
        Up(c.liftedFinger);
        const int other = 1 - c.liftedFinger;
        // The remaining finger moves on from where it was put down, so its movement is exactly (9,
        // 1).
        const Vector2 from = other == 1 ? OPEN_SCREEN : STICK + Vector2(40.0f, 0.0f);
        MoveTo(other, from + Vector2(9.0f, 1.0f));
        EXPECT_EQ(input->RotationAxisRaw, c.looks ? Vector2(9.0f, 1.0f) : Vector2(0.0f)) << c.lifted;
        // Lifted too, so the next case starts with no finger on the screen.
        Up(other);
    }
}

TEST_F(MobileInputTest, ThreeFingersDoNotLook) {
    Touch();
    Down(0, OPEN_SCREEN);
    Down(1, OPEN_SCREEN + Vector2(100.0f, 0.0f));
    Down(2, OPEN_SCREEN + Vector2(200.0f, 0.0f));
    MoveTo(0, OPEN_SCREEN + Vector2(10.0f, 10.0f));
    EXPECT_EQ(input->RotationAxisRaw, Vector2(0.0f));
}

TEST_F(MobileInputTest, OnlyHitsOnTheLookBlockingLayerBlock) {
    Touch();
    // An image that a finger does hit but that is not on the blocking layer, which separates
    // hitting something from being blocked. The last point in the table has neither a control nor
    // this label under it.
    engine::GameObject* plain = ui.Element("Label", OPEN_SCREEN, {100.0f, 100.0f});
    plain->AddComponent<engine::Image>();
    const struct {
        Vector2 at;
        bool blocked;
    } cases[] = {{STICK, true}, {FIRE_BUTTON, true}, {OPEN_SCREEN, false}, {{450.0f, 100.0f}, false}};
    for (const auto& c : cases) {
        Down(0, c.at);
        EXPECT_EQ(input->IsPointerOverUIElement(0), c.blocked) << c.at.x << "," << c.at.y;
        Up(0);
    }
    // With no layer of that name left, the stick under the finger stops blocking.
    ui.world.GetEngine().Settings().Layers[LOOK_BLOCKING] = "";
    Down(0, STICK);
    EXPECT_FALSE(input->IsPointerOverUIElement(0));
}

TEST_F(MobileInputTest, ResetReleasesEverythingButKeepsTheMode) {
    Touch();
    Down(0, OPEN_SCREEN);
    input->OnFireDown();
    input->OnScopeDown();
    input->OnJumpDown();
    input->OnGrenadeDown();
    input->OnReloadDown();
    input->OnChangeWeaponClick();
    input->MoveAxis = 0.5f;
    input->StrafeAxis = 0.9f;
    input->Run = true;
    input->RotationAxisRaw = Vector2(1.0f, 2.0f);
    EXPECT_EQ(input->WeaponId, 1);
    input->Reset();
    EXPECT_FALSE(input->Fire || input->Scope || input->Jump || input->Grenade || input->Reload || input->Run);
    EXPECT_EQ(input->MoveAxis, 0.0f);
    EXPECT_EQ(input->StrafeAxis, 0.0f);
    EXPECT_EQ(input->RotationAxisRaw, Vector2(0.0f));
    EXPECT_EQ(input->WeaponId, 0);
    EXPECT_TRUE(input->IsMobile);
    // The finger put down at the start is still on the screen. Reset keeps the count, so it goes
    // on matching the real fingers.
    EXPECT_EQ(input->_touchesCount, 1);
}

TEST_F(MobileInputTest, PausingOrResumingReleasesHeldButtons) {
    // Both directions of the pause change must reset. The fire and weapon calls come again in each
    // round, so the second one has something to clear.
    for (const bool paused : {true, false}) {
        input->OnFireDown();
        input->OnChangeWeaponClick();
        ui.world.GetEngine().SetApplicationPaused(paused);
        EXPECT_FALSE(input->Fire) << paused;
        EXPECT_EQ(input->WeaponId, 0) << paused;
    }
}

TEST_F(MobileInputTest, TheWeaponButtonTogglesBetweenTheTwoWeapons) {
    input->OnChangeWeaponClick();
    EXPECT_EQ(input->WeaponId, 1);
    input->OnChangeWeaponClick();
    EXPECT_EQ(input->WeaponId, 0);
}

TEST_F(MobileInputTest, TheLastCreatedIsTheInstanceUntilItIsGone) {
    EXPECT_EQ(MobileInput::Instance.Get(), input);
    auto* second = ui.world.CreateObject("Second")->AddComponent<MobileInput>();
    EXPECT_EQ(MobileInput::Instance.Get(), second);
    engine::Object::DestroyImmediate(second->GetGameObject());
    // The first input still exists but is not put back: the reference reads null once the last
    // created one is destroyed.
    EXPECT_EQ(MobileInput::Instance.Get(), nullptr);
}

}  // namespace
