#pragma once

#include <cstdint>

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

namespace engine {

// One change a device made to the frame's input, as every source reports it to InputState.
// Replaying a frame's events in order rebuilds the same state, whichever device made them. A
// new way of changing the state needs a kind here, its Noting line in InputState, its case in
// InputState::Apply and its fields in the replay file (app/ReplayFile.cpp).
struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        ReleaseAll,
        MousePosition,
        MouseDelta,
        Scroll,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        // The application goes to the background (Flag) or comes back.
        Pause,
        // A pad axis (Number) takes a value (Value.x).
        PadAxis,
        // The number of controllers plugged in (Number).
        PadCount,
        ReleasePad,
    };
    static constexpr int KIND_COUNT = static_cast<int>(Kind::ReleasePad) + 1;

    Kind EventKind = Kind::KeyDown;
    KeyCode Key = KeyCode::None;
    // The finger's id, the pad axis or the number of pads.
    int Number = 0;
    Vector2 Value{0.0f};
    bool Flag = false;

    bool operator==(const InputEvent&) const = default;
};

// Hears every event applied to an input state, in order (a recorder).
class InputJournal {
public:
    virtual ~InputJournal() = default;
    virtual void Noted(const InputEvent& event) = 0;
};

}  // namespace engine
