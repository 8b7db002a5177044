/*
 * Covers gamepads from two sides. The PadTest cases feed readings through ScriptedInput and check
 * the axes and buttons that Input reports after a step. The VirtualPadTest cases attach an SDL
 * virtual joystick and pass SDL's own events to SdlInputSource, which also exercises mappings,
 * plugging and unplugging. In both, a change shows in Input only after the world has stepped, and
 * the up and down edges last for that one frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputDefaults.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The world is declared first because the scripted input is installed into its engine. SetUp plugs
// the pad in and steps once, so a test starts with the pad already known.
class PadTest : public ::testing::Test {
protected:
    TestWorld world;
    ScriptedInput& pad = ScriptedInput::Install(world.GetEngine());

    void SetUp() override {
        pad.PlugInPad();
        world.Step();
    }
};

TEST_F(PadTest, SticksPastTheirDeadZoneFeedTheAxesWithoutARamp) {
    struct Case {
        PadAxis stick;
        float reading;
        const char* axis;
        float expected;
    };
    // The defaults: sticks 0.2 dead zone, rescaled; look axes scaled by 60; y upwards.
    const Case cases[] = {
        {PadAxis::LeftX, 0.15f, "Horizontal", 0.0f}, {PadAxis::LeftX, 0.6f, "Horizontal", 0.5f},
        {PadAxis::LeftY, -1.0f, "Vertical", -1.0f},  {PadAxis::RightX, 0.6f, "Mouse X", 30.0f},
        {PadAxis::RightY, -0.2f, "Mouse Y", 0.0f},
    };
    for (const Case& c : cases) {
        pad.MovePadAxis(c.stick, c.reading);
        world.Step();
        EXPECT_NEAR(Input::GetAxisRaw(c.axis), c.expected, 1e-4f) << c.axis << " at " << c.reading;
        // The smoothed value equals the raw one in the very first frame; a key would have to ramp
        // up to it.
        EXPECT_NEAR(Input::GetAxis(c.axis), c.expected, 1e-4f) << c.axis << " smoothed";
        pad.MovePadAxis(c.stick, 0.0f);
        world.Step();
        EXPECT_EQ(Input::GetAxis(c.axis), 0.0f) << c.axis << " let go";
    }
}

// The input further from zero wins and the two are not added: D gives 1.0 against the stick's
// -0.25. Once D is up the stick shows again, as -(0.4 - 0.2) / 0.8.
TEST_F(PadTest, TheFurtherOfKeysAndStickCounts) {
    pad.MovePadAxis(PadAxis::LeftX, -0.4f);
    pad.PressKey(KeyCode::D);
    world.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    pad.ReleaseKey(KeyCode::D);
    world.Step();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -0.25f, 1e-4f);
    // The d-pad is a pair of keys on the same axis.
    pad.PressKey(KeyCode::PadRight);
    world.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(PadTest, AnAxisHoldsAButtonOnlyBeyondItsThreshold) {
    struct Step {
        float stick;
        bool held, down, up;
    };
    // "Fire3" (run) is held while the left stick reads strictly more than 0.8 forward.
    const Step steps[] = {
        {0.8f, false, false, false}, {0.81f, true, true, false},  {1.0f, true, false, false},
        {0.5f, false, false, true},  {0.5f, false, false, false},
    };
    for (const Step& s : steps) {
        pad.MovePadAxis(PadAxis::LeftY, s.stick);
        world.Step();
        EXPECT_EQ(Input::GetButton("Fire3"), s.held) << s.stick;
        EXPECT_EQ(Input::GetButtonDown("Fire3"), s.down) << s.stick;
        EXPECT_EQ(Input::GetButtonUp("Fire3"), s.up) << s.stick;
    }
}

TEST_F(PadTest, UnpluggingThePadMidFireLetsGoOfEverything) {
    pad.MovePadAxis(PadAxis::RightTrigger, 1.0f);
    pad.MovePadAxis(PadAxis::LeftX, 1.0f);
    pad.PressKey(KeyCode::PadA);
    world.Step();
    ASSERT_TRUE(Input::GetButton("Fire1"));
    ASSERT_TRUE(Input::GetButton("Jump"));
    // The trigger, the stick and the button are not returned to rest first, so the releases below
    // come from the unplugging itself.
    pad.UnplugPad();
    world.Step();
    EXPECT_EQ(Input::PadCount(), 0);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Plugged in again, the pad plays on.
    pad.PlugInPad();
    pad.MovePadAxis(PadAxis::RightTrigger, 0.9f);
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST(PadSettings, AnUnknownPadAxisIsOneErrorAndTheRestOfTheBindingWorks) {
    TestWorld world;
    InputButtonSettings fire;
    fire.Name = "Fire1";
    fire.Keys = {"mouse 0"};
    fire.PadAxis = "middle trigger";
    world.GetEngine().Settings().Buttons = {fire};
    ScriptedInput& input = ScriptedInput::Install(world.GetEngine());
    input.PressMouseButton(0);
    world.Step(3);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    // Three frames have run, so a count of one also shows that the error isn't repeated every
    // frame.
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "unknown pad axis 'middle trigger'"));
}

// A joystick SDL makes up in memory, so the SDL source meets a real device layer without a pad.
class VirtualPadTest : public ::testing::Test {
protected:
    TestWorld world;
    // A plain pointer to the source that the InputSystem owns; it is valid as long as the world's
    // engine keeps that module.
    SdlInputSource* source = nullptr;
    SDL_Joystick* joystick = nullptr;
    // -1 means that no device is attached. Like a null joystick, it tells TearDown that there is
    // nothing to undo.
    int device = -1;

    void SetUp() override {
        // SDL drops joystick events while the application has no focused window, and the test
        // opens none.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        auto owned = std::make_unique<SdlInputSource>();
        source = owned.get();
        world.GetEngine().AddModule(std::make_unique<InputSystem>(std::move(owned)));
    }

    void TearDown() override {
        // The joystick is closed before its device is detached, the reverse of Attach.
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }

    // Lets SDL report what happened and hands it to the source, as the window does.
    void Frame() {
        // Values set on a virtual joystick take effect at the next update, so this comes before
        // the events are collected. The step comes last, so that Input sees them in the same
        // frame.
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) source->Push(event);
        world.Step();
    }

    void Attach(SDL_JoystickType type) {
        // Six axes, 15 buttons and one hat.
        device = SDL_JoystickAttachVirtual(type, 6, 15, 1);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Delivers SDL's event for the added device to the source before the test goes on.
        Frame();
    }
};

TEST_F(VirtualPadTest, AnUnknownLayoutGetsTheDefaultMappingAndSaysSoOnce) {
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN);
    // A second frame, so that a warning given on every frame would be counted twice.
    Frame();
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 1) << world.Logs().Dump(LogLevel::Warning);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "uses SDL's default mapping"));
    ASSERT_EQ(Input::PadCount(), 1);
    // Button 0 is A and axis 5 the right trigger in the default layout.
    SDL_JoystickSetVirtualButton(joystick, 0, 1);
    SDL_JoystickSetVirtualAxis(joystick, 5, 32767);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    SDL_JoystickClose(joystick);
    // Cleared along with the device below, so that TearDown doesn't close or detach them a second
    // time.
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    device = -1;
    Frame();
    EXPECT_EQ(Input::PadCount(), 0);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(VirtualPadTest, AKnownPadIsOpenedWithoutAWarning) {
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    Frame();
    EXPECT_EQ(Input::PadCount(), 1);
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 0);
    // Sticks report y downwards; the engine's y points up.
    SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST(DefaultMapping, NamesLoseTheSeparatorOfTheMapping) {
    const std::string mapping = SdlInputSource::DefaultMapping("0300abcd", "Pad, the cheap one");
    // SDL separates the fields of a mapping with commas, so a comma in the name would end it
    // early. It becomes a space, which gives two in a row here. Searching backwards from position
    // 0 tests for a prefix.
    EXPECT_EQ(mapping.rfind("0300abcd,Pad  the cheap one,a:b0,b:b1,", 0), 0u) << mapping;
}

}  // namespace
}  // namespace engine
