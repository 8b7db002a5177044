/*
 * Turns the changes devices make during a frame into the state readers query: held keys with their
 * edges, pointer movement, pad axes and touches. BeginFrame opens the frame, then a source calls
 * the mutators directly, or Apply routes a recorded event to the same mutators. The public
 * mutators hold a Noting guard while they work, so a change made inside another one is not
 * journaled separately. _touches and _fingers are parallel lists: an entry at one index describes
 * the same finger in both, so they must grow and shrink together.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {
bool IsLifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
}  // namespace

void InputState::BeginFrame() {
    _pressed.reset();
    _released.reset();
    _mouseDelta = Vector2(0.0f);
    _scrollDelta = Vector2(0.0f);
    size_t kept = 0;
    // Compacts both lists in place: survivors slide down over the lifted entries and keep their
    // order, since kept never runs ahead of i.
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (IsLifted(_touches[i].Phase)) continue;
        Touch touch = _touches[i];
        Finger finger = _fingers[i];
        touch.DeltaPosition = Vector2(0.0f);
        // A finger that landed and lifted within one frame has shown Began by now, so its deferred
        // end comes out here and the next BeginFrame drops it.
        touch.Phase = finger.EndPending ? finger.PendingPhase : TouchPhase::Stationary;
        finger.EndPending = false;
        finger.FramePosition = touch.Position;
        _touches[kept] = touch;
        _fingers[kept] = finger;
        ++kept;
    }
    _touches.resize(kept);
    _fingers.resize(kept);
}

// A replayed event passes through the same checks as a live one, and is itself told to the journal
// if one is set.
void InputState::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.EventKind) {
        case Kind::KeyDown:
            return PressKey(event.Key);
        case Kind::KeyUp:
            return ReleaseKey(event.Key);
        case Kind::ReleaseAll:
            return ReleaseAll();
        case Kind::MousePosition:
            return SetMousePosition(event.Value);
        case Kind::MouseDelta:
            return AddMouseDelta(event.Value);
        case Kind::Scroll:
            return AddScroll(event.Value);
        case Kind::FingerDown:
            return FingerDown(event.Number, event.Value);
        case Kind::FingerMove:
            return FingerMove(event.Number, event.Value);
        case Kind::FingerUp:
            return FingerUp(event.Number);
        case Kind::FingerCancel:
            return FingerCancel(event.Number);
        case Kind::Pause:
            return SetApplicationPaused(event.Flag);
        case Kind::PadAxis:
            return SetPadAxis(static_cast<PadAxis>(event.Number), event.Value.x);
        case Kind::PadCount:
            return SetPadCount(event.Number);
        case Kind::ReleasePad:
            return ReleasePad();
    }
}

void InputState::SetApplicationPaused(bool paused) {
    const Noting noting(*this, {InputEvent::Kind::Pause, {}, 0, {}, paused});
    // The input state itself does not change; without a current engine the event is still
    // journaled.
    if (Engine* engine = Engine::CurrentOrNull()) engine->SetApplicationPaused(paused);
}

void InputState::PressKey(KeyCode key) {
    const Noting noting(*this, {InputEvent::Kind::KeyDown, key});
    // A repeated press of a held key leaves its edges alone, and None can never become held.
    if (key == KeyCode::None || Held(key)) return;
    _held.set(Index(key));
    _pressed.set(Index(key));
}

void InputState::ReleaseKey(KeyCode key) {
    const Noting noting(*this, {InputEvent::Kind::KeyUp, key});
    if (!Held(key)) return;
    _held.reset(Index(key));
    _released.set(Index(key));
}

void InputState::ReleaseAll() {
    const Noting noting(*this, {InputEvent::Kind::ReleaseAll});
    // Merged rather than assigned, so keys already released earlier in this frame keep their edge.
    _released |= _held;
    _held.reset();
    // Cancelling changes phases but removes no entry, so the list can be walked meanwhile. A
    // finger that landed this frame still reads Began and turns Canceled in the next.
    for (size_t i = 0; i < _touches.size(); ++i) FingerCancel(_touches[i].FingerId);
    _padAxes.fill(0.0f);
}

void InputState::SetPadAxis(PadAxis axis, float value) {
    const size_t index = static_cast<size_t>(axis);
    if (index >= _padAxes.size()) return;
    // The not-a-number test has to come first, because std::clamp would hand such a value back
    // unchanged. The journal gets the cleaned value.
    const float kept = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    const Noting noting(*this, {InputEvent::Kind::PadAxis, {}, static_cast<int>(index), {kept, 0.0f}});
    _padAxes[index] = kept;
}

void InputState::SetPadCount(int count) {
    const Noting noting(*this, {InputEvent::Kind::PadCount, {}, std::max(0, count)});
    _padCount = std::max(0, count);
    // Runs inside this method's guard, so the journal hears only PadCount; replaying that event
    // releases the pad again.
    if (_padCount == 0) ReleasePad();
}

void InputState::ReleasePad() {
    const Noting noting(*this, {InputEvent::Kind::ReleasePad});
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i) ReleaseKey(PadButtonKey(i));
    _padAxes.fill(0.0f);
}

void InputState::FingerDown(int fingerId, const Vector2& position) {
    const Noting noting(*this, {InputEvent::Kind::FingerDown, {}, fingerId, position});
    if (Find(fingerId)) return;
    _touches.push_back(Touch{fingerId, position, Vector2(0.0f), TouchPhase::Began});
    _fingers.push_back(Finger{position});
}

void InputState::FingerMove(int fingerId, const Vector2& position) {
    const Noting noting(*this, {InputEvent::Kind::FingerMove, {}, fingerId, position});
    const int index = FindIndex(fingerId);
    if (index < 0) return;
    Touch& touch = _touches[index];
    if (IsLifted(touch.Phase) || _fingers[index].EndPending) return;
    touch.Position = position;
    // Measured from the position at the start of the frame, not from the last move: starting at x
    // 10, moves to 14 and then 13 give a delta of 3.
    touch.DeltaPosition = position - _fingers[index].FramePosition;
    if (touch.Phase != TouchPhase::Began) {
        touch.Phase = touch.DeltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

void InputState::EndFinger(int fingerId, TouchPhase phase) {
    const int index = FindIndex(fingerId);
    // The first end wins: a cancel after a lift, or the other way round, changes nothing.
    if (index < 0 || IsLifted(_touches[index].Phase) || _fingers[index].EndPending) return;
    if (_touches[index].Phase == TouchPhase::Began) {
        // Readers must see the finger land before it lifts: the lift shows next frame.
        _fingers[index].EndPending = true;
        _fingers[index].PendingPhase = phase;
        return;
    }
    _touches[index].Phase = phase;
}

int InputState::FindIndex(int fingerId) const {
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (_touches[i].FingerId == fingerId) return static_cast<int>(i);
    }
    return -1;
}

const Touch* InputState::Find(int fingerId) const {
    const int index = FindIndex(fingerId);
    return index < 0 ? nullptr : &_touches[index];
}

}  // namespace engine
