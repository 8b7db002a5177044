#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadAxis.h"

namespace engine {

class Engine;

// A source driven by code, for tests and the autopilot. Calls queue up and take effect at the
// next frame's input step, in call order; what is held stays held until released.
class ScriptedInput final : public InputSource {
public:
    // Room for a busy frame's commands from the start, so that the first frame pressing more
    // keys than any before it does not grow the queues mid-match.
    static constexpr size_t QUEUE_ROOM = 64;

    ScriptedInput() {
        _queue.reserve(QUEUE_ROOM);
        _applying.reserve(QUEUE_ROOM);
    }
    // Adds an input system fed by a new scripted source to the engine and returns the source.
    static ScriptedInput& Install(Engine& engine);

    void PressKey(KeyCode key) { Queue({Kind::Press, key}); }
    void ReleaseKey(KeyCode key) { Queue({Kind::Release, key}); }
    void PressMouseButton(int button) { PressKey(MouseButtonKey(button)); }
    void ReleaseMouseButton(int button) { ReleaseKey(MouseButtonKey(button)); }
    // Moves the pointer to a screen position; the movement counts as this frame's mouse delta.
    void MoveMouseTo(const Vector2& position);
    void MoveMouseBy(const Vector2& delta) { MoveMouseTo(_mousePosition + delta); }
    void Scroll(const Vector2& amount) { Queue({Kind::Scroll, KeyCode::None, 0, amount}); }

    void FingerDown(int fingerId, const Vector2& position) {
        Queue({Kind::FingerDown, KeyCode::None, fingerId, position});
    }
    void FingerMoveTo(int fingerId, const Vector2& position) {
        Queue({Kind::FingerMove, KeyCode::None, fingerId, position});
    }
    void FingerUp(int fingerId) { Queue({Kind::FingerUp, KeyCode::None, fingerId}); }
    void FingerCancel(int fingerId) { Queue({Kind::FingerCancel, KeyCode::None, fingerId}); }

    // A scripted game controller: its buttons are the pad keys (PressKey(KeyCode::PadA)), its
    // sticks and triggers hold the value set last. Scripted pads share one set of controls;
    // unplugging the last one lets go of all of them, as pulling a real pad's cable does.
    void PlugInPad() { Queue({Kind::PadPlug}); }
    void UnplugPad() { Queue({Kind::PadUnplug}); }
    void MovePadAxis(PadAxis axis, float value) {
        Queue({Kind::PadAxis, KeyCode::None, static_cast<int>(axis), Vector2(value, 0.0f)});
    }

    // As the window losing focus: everything held reads released and the application pauses.
    void LoseFocus() { Queue({Kind::LoseFocus}); }
    void GainFocus() { Queue({Kind::GainFocus}); }

    void Feed(InputState& state) override;

private:
    enum class Kind {
        Press,
        Release,
        MouseMove,
        Scroll,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        LoseFocus,
        GainFocus,
        PadPlug,
        PadUnplug,
        PadAxis
    };
    struct Command {
        ScriptedInput::Kind Kind;
        KeyCode Key = KeyCode::None;
        int Finger = 0;
        Vector2 Value{0.0f};
        Vector2 Delta{0.0f};
    };

    void Queue(const Command& command) { _queue.push_back(command); }
    static void Apply(const Command& command, InputState& state);

    std::vector<Command> _queue;
    std::vector<Command> _applying;
    Vector2 _mousePosition{0.0f};
};

}  // namespace engine
