/*
 * Forwards static calls to the current InputSystem and keeps no state of its own. Named axes and
 * buttons are answered by the system itself, while keys, mouse, touches and pads are read from its
 * InputState. The system is looked up on every call, so no reference to it is held between calls.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
const InputState& State() {
    return InputSystem::Current().State();
}
}  // namespace

float Input::GetAxis(std::string_view name) {
    return InputSystem::Current().Axis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return InputSystem::Current().AxisRaw(name);
}
bool Input::GetButton(std::string_view name) {
    return InputSystem::Current().Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return InputSystem::Current().ButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return InputSystem::Current().ButtonUp(name);
}

bool Input::GetKey(KeyCode key) {
    return State().Held(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().Pressed(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().Released(key);
}
// Mouse buttons are keys too: the number is turned into a KeyCode and takes the same path as
// GetKey.
bool Input::GetMouseButton(int button) {
    return GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseButtonKey(button));
}

Vector2 Input::MousePosition() {
    return State().MousePosition();
}
Vector2 Input::MouseDelta() {
    return State().MouseDelta();
}
Vector2 Input::MouseScrollDelta() {
    return State().ScrollDelta();
}

int Input::TouchCount() {
    return static_cast<int>(State().Touches().size());
}

Touch Input::GetTouch(int index) {
    const std::span<const Touch> touches = State().Touches();
    // Negative values are tested while the index is still signed; cast to size_t first, -1 would
    // become a huge number. The caller gets a copy of the touch.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw std::out_of_range("touch " + std::to_string(index) + " does not exist (" +
                                std::to_string(touches.size()) + " touches)");
    }
    return touches[static_cast<size_t>(index)];
}

// Returns a view that owns nothing, unlike the copy from GetTouch, so it must not outlive the
// touches it points at.
std::span<const Touch> Input::Touches() {
    return State().Touches();
}

int Input::PadCount() {
    return State().PadCount();
}
float Input::GetPadAxis(PadAxis axis) {
    return State().Pad(axis);
}

}  // namespace engine
