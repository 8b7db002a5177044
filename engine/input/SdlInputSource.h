#pragma once

#include <SDL_events.h>

#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Turns the window's SDL events into input. The window pushes every event it polls; they are
// applied at the next frame's input step. Also carries the application's state: losing focus,
// minimising or going to the background pauses the application (and releases everything held),
// coming back resumes it, and a quit event asks the engine to quit. Positions are flipped to
// the engine's screen convention (origin bottom left) using Screen's height.
class SdlInputSource final : public InputSource {
public:
    void Push(const SDL_Event& event) { _queue.push_back(event); }

    // In touch mode the left mouse button acts as finger 0 instead of mouse button 0, so a
    // desktop can play the phone controls.
    void SetMouseAsTouch(bool enabled) { _mouseAsTouch = enabled; }
    bool MouseAsTouch() const { return _mouseAsTouch; }

    // Off: focus and background changes only release what is held, and leave the application
    // running (a replay's window, where the recording decides when the game pauses).
    void SetPausesApplication(bool enabled) { _pausesApplication = enabled; }

    void Feed(InputState& state) override;

private:
    void Apply(const SDL_Event& event, InputState& state);
    void ApplyWindowEvent(const SDL_WindowEvent& event, InputState& state);
    void ApplyMouseButton(const SDL_MouseButtonEvent& event, bool down, InputState& state);
    void ApplyFinger(const SDL_TouchFingerEvent& event, InputState& state);
    void SetPaused(bool paused, InputState& state);
    // Small finger ids for SDL's large ones; the lowest id no listed finger uses.
    int FingerIdFor(SDL_FingerID finger, const InputState& state);
    int ReleaseFingerId(SDL_FingerID finger);

    std::vector<SDL_Event> _queue;
    std::vector<SDL_Event> _applying;
    std::vector<std::pair<SDL_FingerID, int>> _fingerIds;
    bool _mouseAsTouch = false;
    bool _mouseFingerDown = false;
    bool _pausesApplication = true;
};

}  // namespace engine
