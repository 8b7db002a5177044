#pragma once

#include <functional>
#include <optional>

#include "framework/GameStateID.h"

namespace engine {
class Button;
class ScriptedInput;
}  // namespace engine
class MenuUIScreen;
class ResultUIScreen;

// Goes through the game's screens the way a player does: waits for a screen, and presses its
// buttons with the mouse, so every press travels through the input system and the event system.
class FlowPlayer {
public:
    // `step` runs one frame of `frameTime` seconds.
    FlowPlayer(std::function<void()> step, engine::ScriptedInput& input, float frameTime);

    // Steps until `done` holds, at most `seconds` of frames; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    // Moves the pointer onto the button's middle, presses and releases it. False when the button
    // is not on the screen or does not take the press.
    bool Click(engine::Button& button);

    // The menu's map chooser is shown, no scene load is pending, and it waits for a choice.
    static bool MenuReady();
    static MenuUIScreen* Menu();
    // The result screen that is open, if any.
    static ResultUIScreen* OpenResult();
    static Veltrum::GameStateID State();
    static bool InResult();

    double SecondsStepped() const { return _frames * static_cast<double>(_frameTime); }

private:
    void Frame();

    std::function<void()> _step;
    engine::ScriptedInput& _input;
    float _frameTime;
    long long _frames = 0;
};
