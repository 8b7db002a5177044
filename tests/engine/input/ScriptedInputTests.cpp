/*
 * Checks what game code reads through the static Input calls when ScriptedInput plays the devices.
 * A test queues presses, moves or focus changes, steps the world once to turn them into a frame's
 * state, and then reads keys, buttons, axes and touches. Edges and deltas describe that one frame,
 * so the number of steps between an action and its check matters. Other cases cover project
 * settings, the errors for wrong names and the pause callback on losing focus.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    TestWorld world;
    // Refers to an input installed in the world's engine, so the world has to be declared before
    // it.
    ScriptedInput& input = ScriptedInput::Install(world.GetEngine());
};

struct KeyEdges {
    bool held, down, up;
};

// Reads the frame that was stepped last; the next step replaces the edges.
KeyEdges ReadKey(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

void ExpectEdges(KeyEdges actual, KeyEdges expected, const char* when) {
    EXPECT_EQ(actual.held, expected.held) << when;
    EXPECT_EQ(actual.down, expected.down) << when;
    EXPECT_EQ(actual.up, expected.up) << when;
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    input.PressKey(KeyCode::G);
    world.Step();
    ExpectEdges(ReadKey(KeyCode::G), {true, true, false}, "pressed");
    input.PressKey(KeyCode::G);  // already held: no second edge
    world.Step();
    ExpectEdges(ReadKey(KeyCode::G), {true, false, false}, "held");
    input.ReleaseKey(KeyCode::G);
    world.Step();
    ExpectEdges(ReadKey(KeyCode::G), {false, false, true}, "released");
    world.Step();
    ExpectEdges(ReadKey(KeyCode::G), {false, false, false}, "idle");

    input.PressKey(KeyCode::Alpha1);
    input.ReleaseKey(KeyCode::Alpha1);
    world.Step();
    // Both edges show in the same frame although the key isn't held at its end, so a quick tap is
    // not lost.
    ExpectEdges(ReadKey(KeyCode::Alpha1), {false, true, true}, "tapped within one frame");
}

TEST_F(InputTest, ButtonsCombineTheirKeys) {
    input.PressKey(KeyCode::LeftControl);
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    input.PressMouseButton(0);
    // The mouse takes over from the key within one frame. The button is judged on its keys
    // together, so it never counts as released.
    input.ReleaseKey(KeyCode::LeftControl);
    world.Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButtonUp("Fire1")) << "still held through the mouse";
    input.ReleaseMouseButton(0);
    world.Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, KeyAxisRampsSnapsAndFallsBack) {
    // Defaults: sensitivity and gravity 3 per second, 1/60 s frames: 0.05 per frame.
    input.PressKey(KeyCode::D);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f);
    // 31 frames of 0.05 would make 1.55; the axis stops at 1.
    world.Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    input.PressKey(KeyCode::LeftArrow);  // both directions cancel out
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // With a raw value of 0 the axis falls back by gravity, 0.05 in one frame, and doesn't jump to
    // zero.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.95f, 1e-5f);

    input.ReleaseKey(KeyCode::D);  // the opposite way snaps through zero
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // The old 0.95 is dropped at the change of direction, and the ramp starts again from zero: 0 -
    // 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);

    input.ReleaseKey(KeyCode::LeftArrow);
    // The first frame brings -0.05 back to zero; the second shows that the axis stays there and
    // doesn't swing past.
    world.Step(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseAxesReportThisFramesMovement) {
    input.MoveMouseTo({100.0f, 50.0f});
    // Uses up the jump to the starting point, so that the delta below holds only the relative
    // move.
    world.Step();
    input.MoveMouseBy({10.0f, -4.0f});
    world.Step();
    EXPECT_EQ(Input::MousePosition(), Vector2(110.0f, 46.0f));
    EXPECT_EQ(Input::MouseDelta(), Vector2(10.0f, -4.0f));
    // The default mouse axes scale pixels by 0.1: 10 gives 1.0 and -4 gives -0.4.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.4f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::MousePosition(), Vector2(110.0f, 46.0f));
}

TEST(InputSettingsTest, ProjectAxesReplaceTheDefaultsAndBadKeysAreReported) {
    TestWorld world;
    InputAxisSettings look;
    look.Name = "Look";
    look.Source = "mouseX";
    look.Sensitivity = 2.0f;
    look.Invert = true;
    InputAxisSettings turn;
    turn.Name = "Turn";
    turn.PositiveKeys = {"e", "no such key"};
    // Assigning the list replaces the default axes, which is why "Horizontal" throws below. The
    // buttons are left alone and keep theirs.
    world.GetEngine().Settings().Axes = {look, turn};
    ScriptedInput& input = ScriptedInput::Install(world.GetEngine());

    input.MoveMouseBy({3.0f, 0.0f});
    input.PressKey(KeyCode::E);
    world.Step();
    // 3 pixels times a sensitivity of 2, inverted, is -6.
    EXPECT_FLOAT_EQ(Input::GetAxis("Look"), -6.0f);
    // The unknown key name is reported, but the valid "e" beside it still drives the axis.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Turn"), 1.0f);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "no such key")) << world.Logs().Dump(LogLevel::Error);
    EXPECT_THROW(Input::GetAxis("Horizontal"), std::invalid_argument);
    EXPECT_NO_THROW(Input::GetButton("Fire3")) << "buttons keep their defaults";
}

// Asks for a misspelt axis, so that each Update throws and the engine has an error to catch.
class AxisReader : public Behaviour {
public:
    void Update() override { Input::GetAxis("Horizontall"); }
};

TEST_F(InputTest, UnknownNamesThrowAndTheEngineLogsThem) {
    try {
        Input::GetButton("Fire9");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'Fire9'"), std::string::npos);
    }
    world.CreateObject("reader")->AddComponent<AxisReader>();
    world.Step(2);
    // One error per frame: the engine catches the exception, goes on, and calls the behaviour
    // again in the next frame.
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 2);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "Input axis 'Horizontall' is not set up"));
}

TEST(InputWithoutSystemTest, ReadingInputWithoutASystemIsAClearError) {
    TestWorld world;
    EXPECT_THROW(Input::GetKey(KeyCode::A), std::logic_error);
}

struct TouchFrame {
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

TEST_F(InputTest, TouchesReportPhaseAndMovementSinceTheLastFrame) {
    std::vector<TouchFrame> seen;
    // Notes this frame's only touch. If the count is wrong the ASSERT leaves the lambda before
    // anything is added, and the size check further down fails as well.
    auto record = [&] {
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.FingerId, 3);
        seen.push_back({touch.Phase, touch.Position, touch.DeltaPosition});
    };
    input.FingerDown(3, {100.0f, 100.0f});
    world.Step();
    record();
    input.FingerMoveTo(3, {104.0f, 100.0f});
    input.FingerMoveTo(3, {110.0f, 95.0f});  // two moves in one frame add up
    world.Step();
    record();
    world.Step();
    record();
    input.FingerMoveTo(3, {111.0f, 95.0f});
    // The move and the lift share a frame: the touch ends at the new position and still reports
    // the last movement of (1, 0).
    input.FingerUp(3);
    world.Step();
    record();

    const std::vector<TouchFrame> expected = {
        {TouchPhase::Began, {100, 100}, {0, 0}},
        {TouchPhase::Moved, {110, 95}, {10, -5}},
        {TouchPhase::Stationary, {110, 95}, {0, 0}},
        {TouchPhase::Ended, {111, 95}, {1, 0}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].phase, expected[i].phase) << "frame " << i;
        EXPECT_EQ(seen[i].position, expected[i].position) << "frame " << i;
        EXPECT_EQ(seen[i].delta, expected[i].delta) << "frame " << i;
    }
    // An ended touch is listed for one frame, then its index is out of range.
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// The lift is held back for a frame, so code that looks once per frame gets Began and Ended one
// after the other, and the touch is gone in the third frame.
TEST_F(InputTest, AFingerLiftedInTheFrameItLandedIsSeenLandingFirst) {
    input.FingerDown(0, {5.0f, 5.0f});
    input.FingerUp(0);
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingersNeverSeenGoingDownAreIgnored) {
    input.FingerDown(1, {1.0f, 1.0f});
    input.FingerMoveTo(7, {50.0f, 50.0f});
    input.FingerUp(8);
    // A second landing of a finger that is already down is dropped, so the touch keeps its first
    // position.
    input.FingerDown(1, {90.0f, 90.0f});  // already down
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Position, Vector2(1.0f, 1.0f));
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0);
}

// Shared by the tests in this file's namespace and kept between them, so a test has to empty it
// before it counts pauses.
std::vector<bool> pauses;

class PauseListener : public Behaviour {
public:
    void OnApplicationPause(bool paused) override {
        pauses.push_back(paused);
        heldDuringPause = Input::GetKey(KeyCode::W);
    }
    // Starts as true, so the test's check for false can only pass if the callback has run and
    // found W up.
    bool heldDuringPause = true;
};

TEST_F(InputTest, LosingFocusReleasesEverythingAndPausesTheApplication) {
    pauses.clear();
    auto* listener = world.CreateObject("listener")->AddComponent<PauseListener>();
    input.PressKey(KeyCode::W);
    input.PressMouseButton(1);
    input.FingerDown(0, {10.0f, 10.0f});
    world.Step(2);
    input.LoseFocus();
    world.Step();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // The keys are let go before the callback runs, so a behaviour that reads input while pausing
    // no longer sees them held.
    EXPECT_FALSE(listener->heldDuringPause);
    ExpectEdges(ReadKey(KeyCode::W), {false, false, true}, "after focus loss");
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);

    input.GainFocus();
    world.Step();
    // The whole history is compared, so a repeated pause or resume would fail here too.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world.GetEngine().ApplicationPaused());
}

}  // namespace
}  // namespace engine
