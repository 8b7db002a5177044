/*
 * Translates queued SDL events into changes of an InputState. Feed swaps the queue out and hands
 * each event to Apply, which converts keys and positions itself or passes the event to the helpers
 * for windows, mouse buttons, fingers and pads. Two pieces of state outlive a frame: the table
 * pairing SDL fingers with small ids, and a record per open pad of what it holds. Pad events
 * change their own record first, and MergePads then rewrites the shared pad keys, axes and count
 * from all records. A pause clears both, so nothing held before it carries over.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <SDL_keycode.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// Letters, digits and function keys are mapped by offset, which needs the matching KeyCode values
// to be consecutive too: SDLK_c is 2 past SDLK_a, so it becomes A + 2. Keys without a counterpart
// become None, and Apply still passes that on to the state.
KeyCode FromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// The cases are spelled out because the orders differ: SDL numbers the middle button before the
// right one, while here right is Mouse1 and middle is Mouse2.
KeyCode MouseKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        default:
            return KeyCode::None;
    }
}

// Flips y with the current height: at 720, a window y of 100 becomes 620. A resize earlier in the
// same queue therefore already counts for the events after it.
Vector2 WindowToScreen(float x, float y) {
    return {x, static_cast<float>(Screen::Height()) - y};
}

// Touch positions arrive as fractions of the window with y downwards: (0.25, 0.25) on a 1280 by
// 720 screen becomes (320, 540).
Vector2 NormalisedToScreen(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// SDL reports sticks with y downwards and values -32768..32767, triggers 0..32767.
float PadReading(int axis, Sint16 value) {
    // Dividing by 32767 puts the lowest value, -32768, slightly below -1, so the clamp is what
    // keeps the range exact.
    const float reading = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
    // Only the sticks' y axes are negated: a stick pushed fully up reports -32768 and reads 1.
    return vertical ? -reading : reading;
}

std::string GuidText(const SDL_JoystickGUID& guid) {
    // A GUID prints as 32 hex digits plus the terminator, so the buffer has room to spare.
    char text[64] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

}  // namespace

SdlInputSource::SdlInputSource() {
    // SDL returns 0 on success. After a failure keyboard, mouse and touch still work, while
    // AddJoystick and OpenPad return at once.
    _padsAvailable = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_padsAvailable) Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    // The controllers have to be closed before the subsystem that owns them is shut down. The quit
    // call is made only to balance an init that succeeded.
    for (Pad& pad : _pads) SDL_GameControllerClose(pad.Controller);
    if (_padsAvailable) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string SdlInputSource::DefaultMapping(const std::string& guid, const std::string& name) {
    // Buttons in the game-controller order, the first hat as the d-pad, axes in order; a name
    // may not hold the mapping's separator.
    std::string label = name.empty() ? "Unknown pad" : name;
    std::replace(label.begin(), label.end(), ',', ' ');
    // With guid "G" and name "A,B" the text starts "G,A B,a:b0". In "h0.1" the 0 is the hat and
    // the 1 its direction bit: 1 up, 2 right, 4 down, 8 left.
    return guid + "," + label +
           ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,"
           "rightshoulder:b10,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,"
           "righty:a3,lefttrigger:a4,righttrigger:a5,";
}

void SdlInputSource::Feed(InputState& state) {
    // Pause callbacks run game code, which may lead the window to push more events.
    _applying.swap(_queue);
    for (const SDL_Event& event : _applying) Apply(event, state);
    _applying.clear();
}

void SdlInputSource::Apply(const SDL_Event& event, InputState& state) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // SDL keeps sending key-down events while a key is held; the repeats are dropped so
            // that one hold counts as one press.
            if (!event.key.repeat) state.PressKey(FromSdl(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            state.ReleaseKey(FromSdl(event.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            // SDL also synthesises mouse events from touches. The same touch arrives as finger
            // events, so handling both would count it twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            state.SetMousePosition(
                WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            // The relative movement needs the same y flip as the position: a yrel of 5, downwards,
            // is added as -5.
            state.AddMouseDelta(
                {static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
            // In touch mode a drag with the button held moves finger 0, using the position just
            // set above.
            if (_mouseFingerDown) state.FingerMove(0, state.MousePosition());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                ApplyMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, state);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 turns
            // them back.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            state.AddScroll(Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) *
                            flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ApplyFinger(event.tfinger, state);
            break;
        case SDL_WINDOWEVENT:
            ApplyWindowEvent(event.window, state);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, state);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, state);
            break;
        // A pad SDL recognises is announced both as a joystick and as a controller. Either event
        // may come first, since OpenPad ignores a device that is already open.
        case SDL_JOYDEVICEADDED:
            AddJoystick(event.jdevice.which, state);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(event.cdevice.which, state);
            break;
        // In removal events "which" is the instance id, whereas in the added events above it is a
        // device index; the two are not interchangeable. A second removal event for the same pad
        // finds nothing to close.
        case SDL_JOYDEVICEREMOVED:
            ClosePad(event.jdevice.which, state);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which, state);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            SetPadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN,
                         state);
            break;
        case SDL_CONTROLLERAXISMOTION:
            SetPadAxis(event.caxis.which, event.caxis.axis, event.caxis.value, state);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Engine::Current().RequestQuit();
            break;
        default:
            break;
    }
}

void SdlInputSource::ApplyWindowEvent(const SDL_WindowEvent& event, InputState& state) {
    switch (event.event) {
        // SDL sends this for every size change, whether the user or the program caused it, so
        // Screen needs no other resize event.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Screen::SetSize(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetPaused(true, state);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false, state);
            break;
        default:
            break;
    }
}

void SdlInputSource::ApplyMouseButton(const SDL_MouseButtonEvent& event, bool down, InputState& state) {
    // The position is set before the button is handled, so a press or a new finger 0 starts where
    // the click happened, even without a motion event before it.
    state.SetMousePosition(WindowToScreen(static_cast<float>(event.x), static_cast<float>(event.y)));
    if (_mouseAsTouch && event.button == SDL_BUTTON_LEFT) {
        // The flag keeps finger 0's downs and ups paired. SetPaused clears it, so releasing the
        // button after a pause does not lift a finger that was already cancelled.
        if (down && !_mouseFingerDown) {
            state.FingerDown(0, state.MousePosition());
            _mouseFingerDown = true;
        } else if (!down && _mouseFingerDown) {
            state.FingerUp(0);
            _mouseFingerDown = false;
        }
        return;
    }
    const KeyCode key = MouseKey(event.button);
    if (down) {
        state.PressKey(key);
    } else {
        state.ReleaseKey(key);
    }
}

// A finger going down gets a small id from FingerIdFor; motion and lifting look that id up by
// SDL's id and are ignored when there is none.
void SdlInputSource::ApplyFinger(const SDL_TouchFingerEvent& event, InputState& state) {
    const Vector2 position = NormalisedToScreen(event.x, event.y);
    if (event.type == SDL_FINGERDOWN) {
        state.FingerDown(FingerIdFor(event.fingerId, state), position);
        return;
    }
    const auto known = std::find_if(_fingerIds.begin(), _fingerIds.end(),
                                    [&](const auto& entry) { return entry.first == event.fingerId; });
    if (known == _fingerIds.end()) return;  // never seen going down
    if (event.type == SDL_FINGERMOTION) {
        state.FingerMove(known->second, position);
        return;
    }
    // The finger is moved to its last position before it is lifted, so it ends where it left the
    // glass. The lookup result is not usable after the next line, which erases the entry it points
    // to.
    state.FingerMove(known->second, position);
    state.FingerUp(ReleaseFingerId(event.fingerId));
}

void SdlInputSource::SetPaused(bool paused, InputState& state) {
    if (paused) {
        // Held fingers are cancelled; their later SDL events belong to no finger.
        state.ReleaseAll();
        _fingerIds.clear();
        _mouseFingerDown = false;
        // The state let go of the pad; its controls count as released until they move again.
        for (Pad& pad : _pads) {
            // MergePads writes every button whenever one pad control changes, so an entry left
            // true here would press its key again at the next unrelated pad event.
            pad.Buttons.fill(false);
            pad.Axes.fill(0.0f);
        }
    }
    // This comes last because pause callbacks run game code, which then finds keys, fingers and
    // pads already released.
    if (_pausesApplication) state.SetApplicationPaused(paused);
}

int SdlInputSource::FingerIdFor(SDL_FingerID finger, const InputState& state) {
    for (const auto& [sdl, id] : _fingerIds) {
        if (sdl == finger) return id;
    }
    int id = 0;
    // An id is taken while the state still has a finger under it or the table lists it. Checking
    // the state also avoids finger 0 when the mouse is playing it. With 0 and 2 taken, a new
    // finger gets 1.
    auto taken = [&](int candidate) {
        if (state.HasFinger(candidate)) return true;
        return std::any_of(_fingerIds.begin(), _fingerIds.end(),
                           [&](const auto& e) { return e.second == candidate; });
    };
    while (taken(id)) ++id;
    _fingerIds.emplace_back(finger, id);
    return id;
}

// The finger must be in the table, as the result of the search is used unchecked; ApplyFinger
// looks it up first. The id is copied out before the erase invalidates the entry.
int SdlInputSource::ReleaseFingerId(SDL_FingerID finger) {
    const auto entry =
        std::find_if(_fingerIds.begin(), _fingerIds.end(), [&](const auto& e) { return e.first == finger; });
    const int id = entry->second;
    _fingerIds.erase(entry);
    return id;
}

// Makes sure SDL has a mapping for the device before opening it. A recognised pad goes straight to
// OpenPad; otherwise the default mapping is registered under the device's GUID and the question is
// asked again, since only SDL can tell whether the mapping matched.
void SdlInputSource::AddJoystick(int deviceIndex, InputState& state) {
    if (!_padsAvailable) return;
    if (!SDL_IsGameController(deviceIndex)) {
        const char* sdlName = SDL_JoystickNameForIndex(deviceIndex);
        const std::string name = sdlName ? sdlName : "";
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(deviceIndex);
        const std::string text = GuidText(guid);
        SDL_GameControllerAddMapping(DefaultMapping(text, name).c_str());
        if (!SDL_IsGameController(deviceIndex)) {
            // Some SDL versions match a mapping only without the GUID's checksum (bytes 2 and 3).
            guid.data[2] = guid.data[3] = 0;
            SDL_GameControllerAddMapping(DefaultMapping(GuidText(guid), name).c_str());
        }
        if (!SDL_IsGameController(deviceIndex)) {
            Log::Warning("Game controller '" + name + "' cannot be mapped: " + SDL_GetError());
            return;
        }
        Log::Warning("Game controller '" + name + "' (" + text +
                     ") has a layout SDL does not know; it uses SDL's default mapping");
    }
    OpenPad(deviceIndex, state);
}

void SdlInputSource::OpenPad(int deviceIndex, InputState& state) {
    // The device index is turned into an instance id here because the records in _pads are kept by
    // instance id.
    if (!_padsAvailable || FindPad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("A game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    Pad pad;
    pad.Controller = controller;
    pad.Id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    // Pad holds a plain pointer and copies freely without closing anything; the controller is
    // closed by ClosePad or the destructor.
    _pads.push_back(pad);
    MergePads(state);
}

void SdlInputSource::ClosePad(SDL_JoystickID id, InputState& state) {
    const auto found = std::find_if(_pads.begin(), _pads.end(), [&](const Pad& pad) { return pad.Id == id; });
    if (found == _pads.end()) return;
    SDL_GameControllerClose(found->Controller);
    _pads.erase(found);
    Log::Info("Game controller disconnected");
    // Merging after the erase releases what only this pad held. If two pads hold the same button
    // and one is unplugged, the key stays pressed.
    MergePads(state);
}

void SdlInputSource::SetPadButton(SDL_JoystickID id, int button, bool down, InputState& state) {
    Pad* pad = FindPad(id);
    // Events from pads that are not open are dropped, and so are button numbers outside the array,
    // which the range check keeps from being indexed.
    if (!pad || button < 0 || button >= PAD_BUTTON_COUNT) return;
    pad->Buttons[static_cast<size_t>(button)] = down;
    MergePads(state);
}

void SdlInputSource::SetPadAxis(SDL_JoystickID id, int axis, Sint16 value, InputState& state) {
    Pad* pad = FindPad(id);
    if (!pad || axis < 0 || axis >= PAD_AXIS_COUNT) return;
    // SDL's axis number is used directly as the PadAxis index, which works because the enum
    // follows SDL's order.
    pad->Axes[static_cast<size_t>(axis)] = PadReading(axis, value);
    MergePads(state);
}

// Rebuilds the whole pad state from the records instead of applying a single change, so a button
// released on one pad stays pressed while another holds it. With no pads left, every button is
// released and every axis reads 0.
void SdlInputSource::MergePads(InputState& state) const {
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i) {
        const bool held = std::any_of(_pads.begin(), _pads.end(),
                                      [&](const Pad& pad) { return pad.Buttons[static_cast<size_t>(i)]; });
        if (held) {
            state.PressKey(PadButtonKey(i));
        } else {
            state.ReleaseKey(PadButtonKey(i));
        }
    }
    for (int i = 0; i < PAD_AXIS_COUNT; ++i) {
        float furthest = 0.0f;
        for (const Pad& pad : _pads) {
            const float reading = pad.Axes[static_cast<size_t>(i)];
            // Compares by size and keeps the sign: 0.3 and -0.8 give -0.8. On a tie such as 0.5
            // and -0.5 the pad opened earlier wins.
            if (std::abs(reading) > std::abs(furthest)) furthest = reading;
        }
        state.SetPadAxis(static_cast<PadAxis>(i), furthest);
    }
    state.SetPadCount(static_cast<int>(_pads.size()));
}

// The pointer leads into _pads, so it is valid only until a pad is added or removed.
SdlInputSource::Pad* SdlInputSource::FindPad(SDL_JoystickID id) {
    for (Pad& pad : _pads) {
        if (pad.Id == id) return &pad;
    }
    return nullptr;
}

}  // namespace engine
