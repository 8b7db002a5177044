/*
 * Records scripted input as commands and replays them into the InputState when Feed runs. The
 * public calls append to one queue, which Feed swaps with a second buffer and applies in order, so
 * keys, pointer, fingers, focus and pads share a single sequence.
 */
#include "engine/input/ScriptedInput.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

ScriptedInput& ScriptedInput::Install(Engine& engine) {
    auto source = std::make_unique<ScriptedInput>();
    // Taken before the pointer is moved away; from then on the InputSystem owns the source, so the
    // reference must not outlive it.
    ScriptedInput& installed = *source;
    engine.AddModule(std::make_unique<InputSystem>(std::move(source)));
    return installed;
}

void ScriptedInput::MoveMouseTo(const Vector2& position) {
    // The delta is fixed when queued, against the last queued position, so moves within a frame
    // add up: (0, 0) to (10, 0) to (10, 5) gives (10, 0) and (0, 5).
    Queue({Kind::MouseMove, KeyCode::None, 0, position, position - _mousePosition});
    _mousePosition = position;
}

void ScriptedInput::Feed(InputState& state) {
    // Pause callbacks run game code, which may queue more input for the next frame.
    _applying.swap(_queue);
    for (const Command& command : _applying) Apply(command, state);
    _applying.clear();
}

void ScriptedInput::Apply(const Command& command, InputState& state) {
    switch (command.Kind) {
        case Kind::Press:
            state.PressKey(command.Key);
            break;
        case Kind::Release:
            state.ReleaseKey(command.Key);
            break;
        case Kind::MouseMove:
            state.SetMousePosition(command.Value);
            state.AddMouseDelta(command.Delta);
            break;
        case Kind::Scroll:
            state.AddScroll(command.Value);
            break;
        case Kind::FingerDown:
            state.FingerDown(command.Finger, command.Value);
            break;
        case Kind::FingerMove:
            state.FingerMove(command.Finger, command.Value);
            break;
        case Kind::FingerUp:
            state.FingerUp(command.Finger);
            break;
        case Kind::FingerCancel:
            state.FingerCancel(command.Finger);
            break;
        case Kind::LoseFocus:
            state.ReleaseAll();
            state.SetApplicationPaused(true);
            break;
        case Kind::GainFocus:
            state.SetApplicationPaused(false);
            break;
        case Kind::PadPlug:
            state.SetPadCount(state.PadCount() + 1);
            break;
        case Kind::PadUnplug:
            state.SetPadCount(state.PadCount() - 1);
            break;
        case Kind::PadAxis:
            // Command has no axis field: MovePadAxis packs the axis number into Finger and the
            // reading into Value.x.
            state.SetPadAxis(static_cast<engine::PadAxis>(command.Finger), command.Value.x);
            break;
    }
}

}  // namespace engine
