/*
 * Feeds hand-made SDL events to SdlInputSource and checks what Input, Screen and the engine make
 * of them. The small helpers build one event each; a test pushes them, steps the world and reads
 * the result. SDL counts y from the top and Input from the bottom, so expected positions depend on
 * the 800 by 600 screen that SetUp chooses. Focus, size and quit events act on the application as
 * well as on the input state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The helpers zero the whole event first, so the fields they don't set have a defined value.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, and not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// The two data fields stay zero; the resize test fills them in itself.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

std::vector<bool> pauses;

// Notes the order of pauses and resumes, to be compared as one list.
class PauseListener : public Behaviour {
public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size comes first because mouse and finger positions are converted with it. It is
        // static, so another test may have left a different one.
        Screen::SetSize(800, 600);
        auto source = std::make_unique<SdlInputSource>();
        // Taken before the source is moved into the InputSystem, which owns it from then on.
        sdl = source.get();
        world.GetEngine().AddModule(std::make_unique<InputSystem>(std::move(source)));
        pauses.clear();
    }
    TestWorld world;
    SdlInputSource* sdl = nullptr;
};

TEST_F(SdlInputTest, KeysIgnoreRepeatsAndMouseIsFlippedToBottomLeft) {
    sdl->Push(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    sdl->Push(MouseMotion(100, 150, 4, 3));
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetButton("Fire3"));
    // 600 - 150 = 450. Movement is only mirrored, so a y of 3 downwards becomes -3.
    EXPECT_EQ(Input::MousePosition(), Vector2(100.0f, 450.0f));
    EXPECT_EQ(Input::MouseDelta(), Vector2(4.0f, -3.0f));

    // SDL marks the key-downs that it repeats while a key is held; such an event must not give a
    // new down edge.
    sdl->Push(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, 1));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    sdl->Push(KeyEvent(SDL_KEYUP, SDLK_LSHIFT));
    sdl->Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, InTouchModeTheLeftMouseButtonIsFingerZero) {
    sdl->SetMouseAsTouch(true);
    sdl->Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100));
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).Position, Vector2(200.0f, 500.0f));
    // In this mode the press becomes a touch instead of a mouse button, so a click isn't counted
    // twice.
    EXPECT_FALSE(Input::GetMouseButton(0));

    sdl->Push(MouseMotion(230, 100, 30, 0));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2(30.0f, 0.0f));
    sdl->Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 230, 100));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndUnknownFingersAreIgnored) {
    // SDL's finger ids can be any number, so they are mapped to the lowest free ones: 9001 becomes
    // 0 and 42 becomes 1. 77 and 78 never landed and get none.
    sdl->Push(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    sdl->Push(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.0f));
    sdl->Push(Finger(SDL_FINGERMOTION, 77, 0.9f, 0.9f));
    sdl->Push(Finger(SDL_FINGERUP, 78, 0.9f, 0.9f));
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).Position, Vector2(200.0f, 300.0f));
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);
    // The top edge, y = 0 in SDL, is the full height of 600 here.
    EXPECT_EQ(Input::GetTouch(1).Position, Vector2(400.0f, 600.0f));

    sdl->Push(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    sdl->Push(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));  // finger 0 is still listed this frame
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    // Id 0 still belongs to the ended touch and id 1 to the finger that is down, so the new finger
    // gets 2.
    EXPECT_EQ(Input::GetTouch(2).FingerId, 2);
}

TEST_F(SdlInputTest, WindowAndAppEventsPauseResumeAndQuit) {
    world.CreateObject("listener")->AddComponent<PauseListener>();
    // Each pair pauses and then resumes, so every row changes the state and should bring exactly
    // one callback.
    const struct {
        SDL_Event event;
        bool paused;
    } cases[] = {
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},  {WindowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {WindowEvent(SDL_WINDOWEVENT_HIDDEN), true},     {WindowEvent(SDL_WINDOWEVENT_SHOWN), false},
        {AppEvent(SDL_APP_WILLENTERBACKGROUND), true},   {AppEvent(SDL_APP_DIDENTERFOREGROUND), false},
    };
    std::vector<bool> expected;
    for (const auto& step : cases) {
        sdl->Push(step.event);
        // One step per event, so that a pause and its resume never fall into the same frame.
        world.Step();
        expected.push_back(step.paused);
        EXPECT_EQ(world.GetEngine().ApplicationPaused(), step.paused);
    }
    EXPECT_EQ(pauses, expected);

    EXPECT_FALSE(world.GetEngine().QuitRequested());
    sdl->Push(AppEvent(SDL_QUIT));
    world.Step();
    EXPECT_TRUE(world.GetEngine().QuitRequested());
}

TEST_F(SdlInputTest, FocusLossReleasesHeldInputsAndAResizeSetsTheScreen) {
    sdl->SetMouseAsTouch(true);
    sdl->Push(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    sdl->Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    world.Step();
    sdl->Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    world.Step();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);

    // The button's release after focus came back belongs to no finger; a new press works.
    sdl->Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    sdl->Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
    sdl->Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20));
    world.Step();
    // The cancelled touch has left the list, so the new press stands alone in it.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);

    SDL_Event resize = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    resize.window.data1 = 1024;
    // A height of zero must reach the screen unchanged and without an error.
    resize.window.data2 = 0;
    sdl->Push(resize);
    world.Step();
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 0);
    // The screen size outlives this test's world, so the zero height isn't left behind for later
    // tests.
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace engine
