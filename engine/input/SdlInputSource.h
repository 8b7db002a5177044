#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Turns the window's SDL events into input. The window pushes every event it polls; they are
// applied at the next frame's input step. Also carries the application's state: losing focus,
// minimising or going to the background pauses the application (and releases everything held),
// coming back resumes it, and a quit event asks the engine to quit. Positions are flipped to
// the engine's screen convention (origin bottom left) using Screen's height.
//
// Game controllers are opened as SDL reports them and closed when they are unplugged; all of them
// drive the one set of pad keys and axes (a button is held while any pad holds it, an axis reads
// the pad pushed furthest), so unplugging a pad lets go of what only it held. A joystick whose
// layout SDL does not know gets SDL's default mapping, said once in the log.
class SdlInputSource final : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // The mapping a joystick of unknown layout gets, for SDL_GameControllerAddMapping.
    static std::string DefaultMapping(const std::string& guid, const std::string& name);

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
    void AddJoystick(int deviceIndex, InputState& state);
    void OpenPad(int deviceIndex, InputState& state);
    void ClosePad(SDL_JoystickID id, InputState& state);
    void SetPadButton(SDL_JoystickID id, int button, bool down, InputState& state);
    void SetPadAxis(SDL_JoystickID id, int axis, Sint16 value, InputState& state);
    // Writes what all open pads hold together into the state.
    void MergePads(InputState& state) const;
    // Small finger ids for SDL's large ones; the lowest id no listed finger uses.
    int FingerIdFor(SDL_FingerID finger, const InputState& state);
    int ReleaseFingerId(SDL_FingerID finger);

    std::vector<SDL_Event> _queue;
    std::vector<SDL_Event> _applying;
    std::vector<std::pair<SDL_FingerID, int>> _fingerIds;
    bool _mouseAsTouch = false;
    bool _mouseFingerDown = false;
    bool _pausesApplication = true;

    struct Pad {
        SDL_GameController* Controller = nullptr;
        SDL_JoystickID Id = -1;
        std::array<bool, PAD_BUTTON_COUNT> Buttons{};
        std::array<float, PAD_AXIS_COUNT> Axes{};
    };
    Pad* FindPad(SDL_JoystickID id);
    bool _padsAvailable = false;
    std::vector<Pad> _pads;
};

}  // namespace engine
