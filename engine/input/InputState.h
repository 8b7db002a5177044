#pragma once

#include <array>
#include <bitset>
#include <span>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadAxis.h"
#include "engine/input/Touch.h"

namespace engine {

// What the devices report for one frame: held keys with their edges, the pointer, and the
// fingers on the screen. Sources write into it between BeginFrame calls; it keeps the rules
// every source shares (no edge for a key already held, fingers never seen going down are
// ignored, a finger lifted in the frame it landed still shows its Began phase first). Game
// controllers share one set of pad keys and axes, whatever number of them is plugged in.
// Every change is told to the journal, if one is set, so a recording holds what every source
// did (pads and autopilot included); Apply makes a told change again.
class InputState {
public:
    // Hears every change from now on; nullptr stops.
    void SetJournal(InputJournal* journal) { _journal = journal; }
    void Apply(const InputEvent& event);

    // Starts a new frame: clears edges and per-frame movement, drops lifted fingers and makes
    // the rest Stationary until they move.
    void BeginFrame();

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Every held key and mouse button reads released, every finger cancelled, the pad's axes
    // centred (focus lost).
    void ReleaseAll();

    // Kept within -1..1; not-a-number reads as 0. Axes hold their value until set again.
    void SetPadAxis(PadAxis axis, float value);
    // The number of controllers plugged in; when it drops to 0 the pad lets go of everything.
    void SetPadCount(int count);
    // Pad keys read released and the pad's axes centred.
    void ReleasePad();

    void SetMousePosition(const Vector2& position) {
        const Noting noting(*this, {InputEvent::Kind::MousePosition, {}, 0, position});
        _mousePosition = position;
    }
    void AddMouseDelta(const Vector2& delta) {
        const Noting noting(*this, {InputEvent::Kind::MouseDelta, {}, 0, delta});
        _mouseDelta += delta;
    }
    void AddScroll(const Vector2& scroll) {
        const Noting noting(*this, {InputEvent::Kind::Scroll, {}, 0, scroll});
        _scrollDelta += scroll;
    }

    // Ignored when the finger is already down.
    void FingerDown(int fingerId, const Vector2& position);
    // Ignored for fingers that are not down.
    void FingerMove(int fingerId, const Vector2& position);
    void FingerUp(int fingerId) {
        const Noting noting(*this, {InputEvent::Kind::FingerUp, {}, fingerId});
        EndFinger(fingerId, TouchPhase::Ended);
    }
    void FingerCancel(int fingerId) {
        const Noting noting(*this, {InputEvent::Kind::FingerCancel, {}, fingerId});
        EndFinger(fingerId, TouchPhase::Canceled);
    }
    // Pauses or resumes the current engine's application (focus lost or back, background).
    void SetApplicationPaused(bool paused);
    // True while the finger is listed (including the frame it was lifted in).
    bool HasFinger(int fingerId) const { return Find(fingerId) != nullptr; }

    bool Held(KeyCode key) const { return _held[Index(key)]; }
    bool Pressed(KeyCode key) const { return _pressed[Index(key)]; }
    bool Released(KeyCode key) const { return _released[Index(key)]; }
    Vector2 MousePosition() const { return _mousePosition; }
    Vector2 MouseDelta() const { return _mouseDelta; }
    Vector2 ScrollDelta() const { return _scrollDelta; }
    std::span<const Touch> Touches() const { return _touches; }
    float Pad(PadAxis axis) const { return _padAxes[static_cast<size_t>(axis)]; }
    int PadCount() const { return _padCount; }

private:
    // Tells the journal about a change, once: changes made inside it (the finger cancels of
    // ReleaseAll, the key releases of ReleasePad) are part of it.
    class Noting {
    public:
        Noting(InputState& state, const InputEvent& event) : _state(state), _outer(!state._changing) {
            if (_outer && _state._journal) _state._journal->Noted(event);
            _state._changing = true;
        }
        ~Noting() {
            if (_outer) _state._changing = false;
        }
        Noting(const Noting&) = delete;
        Noting& operator=(const Noting&) = delete;

    private:
        InputState& _state;
        bool _outer;
    };

    struct Finger {
        Vector2 FramePosition{0.0f};
        bool EndPending = false;
        TouchPhase PendingPhase = TouchPhase::Ended;
    };

    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    void EndFinger(int fingerId, TouchPhase phase);
    int FindIndex(int fingerId) const;
    const Touch* Find(int fingerId) const;

    std::bitset<KEY_CODE_COUNT> _held;
    std::bitset<KEY_CODE_COUNT> _pressed;
    std::bitset<KEY_CODE_COUNT> _released;
    Vector2 _mousePosition{0.0f};
    Vector2 _mouseDelta{0.0f};
    Vector2 _scrollDelta{0.0f};
    std::array<float, PAD_AXIS_COUNT> _padAxes{};
    int _padCount = 0;
    // Parallel lists, in the order the fingers went down.
    std::vector<Touch> _touches;
    std::vector<Finger> _fingers;
    InputJournal* _journal = nullptr;
    bool _changing = false;
};

}  // namespace engine
