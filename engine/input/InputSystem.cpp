/*
 * Turns device state into the named axes and buttons that game code asks for. PollInput drives the
 * frame: it opens a new state frame, lets the source write into it, then derives the axis values
 * and the pad side of the buttons. Key-driven button queries read the state directly, while axis
 * queries return what the last poll stored. Bindings are built once from the project settings by
 * whichever comes first, a poll or a lookup; as lookups are const, the bindings and their flag are
 * mutable.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/InputDefaults.h"

namespace engine {

InputSystem* InputSystem::_current = nullptr;

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : _source(std::move(source)) {
    if (!_source) throw std::invalid_argument("an input system needs a source");
    _current = this;
}

InputSystem::~InputSystem() {
    // A newer system may have taken over as current; destroying an older one must not clear it.
    if (_current == this) _current = nullptr;
}

InputSystem& InputSystem::Current() {
    if (!_current) throw std::logic_error("no input system: add an InputSystem module to the engine");
    return *_current;
}

void InputSystem::PollInput() {
    if (!_bound) Bind();
    // BeginFrame has to run before Feed, or it would wipe the edges and movement just written. The
    // bindings are updated last because they read the finished state.
    _state.BeginFrame();
    _source->Feed(_state);
    const float deltaTime = Time::UnscaledDeltaTime();
    for (AxisBinding& axis : _axes) UpdateAxis(axis, deltaTime);
    for (ButtonBinding& button : _buttons) UpdateButton(button);
}

float InputSystem::Axis(std::string_view name) const {
    return FindAxis(name).Value;
}
float InputSystem::AxisRaw(std::string_view name) const {
    return FindAxis(name).Raw;
}

bool InputSystem::Button(std::string_view name) const {
    const ButtonBinding& button = FindButton(name);
    return button.PadHeld || AnyHeld(button.Keys);
}

bool InputSystem::ButtonDown(std::string_view name) const {
    const ButtonBinding& button = FindButton(name);
    // Pad axes carry no edges of their own, so the edge comes from comparing this poll with the
    // one before.
    if (button.PadHeld && !button.PadWasHeld) return true;
    for (KeyCode key : button.Keys) {
        if (_state.Pressed(key)) return true;
    }
    return false;
}

bool InputSystem::ButtonUp(std::string_view name) const {
    const ButtonBinding& button = FindButton(name);
    // The button is up only once nothing holds it: with two keys bound, letting go of one while
    // the other stays down gives no edge.
    if (button.PadHeld || AnyHeld(button.Keys)) return false;
    if (button.PadWasHeld) return true;
    for (KeyCode key : button.Keys) {
        if (_state.Released(key)) return true;
    }
    return false;
}

bool InputSystem::HasAxis(std::string_view name) const {
    if (!_bound) Bind();
    return SearchAxis(name) != nullptr;
}

bool InputSystem::HasButton(std::string_view name) const {
    if (!_bound) Bind();
    return SearchButton(name) != nullptr;
}

void InputSystem::Bind() const {
    // Settings are read a single time, so changes made to them after this point do not reach the
    // bindings.
    _bound = true;
    const Engine* engine = Engine::CurrentOrNull();
    // Without an engine the settings are default-constructed. Axes and buttons fall back
    // separately: a project that lists only axes still gets the default buttons.
    const ProjectSettings settings = engine ? engine->Settings() : ProjectSettings{};
    for (const InputAxisSettings& axis : settings.Axes.empty() ? DefaultInputAxes() : settings.Axes)
        BindAxis(axis);
    for (const InputButtonSettings& button :
         settings.Buttons.empty() ? DefaultInputButtons() : settings.Buttons) {
        if (SearchButton(button.Name)) {
            Log::Warning("Input button '" + button.Name + "' is defined twice; the first definition is used");
            continue;
        }
        const std::string owner = "Input button '" + button.Name + "'";
        ButtonBinding binding;
        binding.Name = button.Name;
        binding.Keys = ParseKeys(owner, button.Keys);
        binding.Pad = ParsePadAxis(owner, button.PadAxis);
        binding.Threshold = button.PadThreshold;
        _buttons.push_back(std::move(binding));
    }
}

void InputSystem::BindAxis(const InputAxisSettings& settings) const {
    if (SearchAxis(settings.Name)) {
        Log::Warning("Input axis '" + settings.Name + "' is defined twice; the first definition is used");
        return;
    }
    AxisBinding axis;
    axis.Settings = settings;
    const std::string owner = "Input axis '" + settings.Name + "'";
    if (settings.Source == "mouseX") {
        axis.Source = AxisSource::MouseX;
    } else if (settings.Source == "mouseY") {
        axis.Source = AxisSource::MouseY;
    } else if (settings.Source == "mouseWheel") {
        axis.Source = AxisSource::MouseWheel;
    } else if (settings.Source != "keys") {
        Log::Error(owner + ": unknown source '" + settings.Source + "'; it reads as keys");
    }
    axis.Negative = ParseKeys(owner, settings.NegativeKeys);
    axis.Positive = ParseKeys(owner, settings.PositiveKeys);
    axis.Pad = ParsePadAxis(owner, settings.PadAxis);
    _axes.push_back(std::move(axis));
}

// Names that match no key are logged and skipped, so one misspelling does not cost the binding its
// other keys.
std::vector<KeyCode> InputSystem::ParseKeys(const std::string& owner, const std::vector<std::string>& names) {
    std::vector<KeyCode> keys;
    for (const std::string& name : names) {
        if (const auto key = KeyCodeFromName(name)) {
            keys.push_back(*key);
        } else {
            Log::Error(owner + ": unknown key '" + name + "' is left out");
        }
    }
    return keys;
}

std::optional<PadAxis> InputSystem::ParsePadAxis(const std::string& owner, const std::string& name) {
    // An empty name means that no pad axis is bound, which is not an error and is not logged.
    if (name.empty()) return std::nullopt;
    const std::optional<PadAxis> axis = PadAxisFromName(name);
    if (!axis) Log::Error(owner + ": unknown pad axis '" + name + "' is left out");
    return axis;
}

// The pointer leads into _axes, so it holds only while no axis is added; after Bind the list no
// longer grows.
const InputSystem::AxisBinding* InputSystem::SearchAxis(std::string_view name) const {
    for (const AxisBinding& axis : _axes) {
        if (axis.Settings.Name == name) return &axis;
    }
    return nullptr;
}

const InputSystem::ButtonBinding* InputSystem::SearchButton(std::string_view name) const {
    for (const ButtonBinding& button : _buttons) {
        if (button.Name == name) return &button;
    }
    return nullptr;
}

const InputSystem::AxisBinding& InputSystem::FindAxis(std::string_view name) const {
    // A lookup before the first poll binds here, and the axis then reads 0.
    if (!_bound) Bind();
    const AxisBinding* axis = SearchAxis(name);
    if (!axis) throw std::invalid_argument("Input axis '" + std::string(name) + "' is not set up");
    return *axis;
}

const InputSystem::ButtonBinding& InputSystem::FindButton(std::string_view name) const {
    if (!_bound) Bind();
    const ButtonBinding* button = SearchButton(name);
    if (!button) throw std::invalid_argument("Input button '" + std::string(name) + "' is not set up");
    return *button;
}

// Works out two readings, the keys or mouse and the pad, and keeps the stronger one. Raw is the
// combination without smoothing; Value differs from it only for key axes, whose key part ramps
// over time.
void InputSystem::UpdateAxis(AxisBinding& axis, float deltaTime) const {
    const InputAxisSettings& settings = axis.Settings;
    const float sign = settings.Invert ? -1.0f : 1.0f;
    float raw = 0.0f;
    switch (axis.Source) {
        case AxisSource::MouseX:
            raw = _state.MouseDelta().x * settings.Sensitivity;
            break;
        case AxisSource::MouseY:
            raw = _state.MouseDelta().y * settings.Sensitivity;
            break;
        case AxisSource::MouseWheel:
            raw = _state.ScrollDelta().y * settings.Sensitivity;
            break;
        case AxisSource::Keys:
            raw = KeyDirection(axis);
            break;
    }
    raw *= sign;
    if (std::abs(raw) < settings.DeadZone) raw = 0.0f;
    const float pad = PadReading(axis) * sign;
    // The reading further from zero wins, whatever its sign: 0.4 from keys and -0.7 from the pad
    // give -0.7. On a tie the first one stays.
    const auto further = [](float a, float b) { return std::abs(b) > std::abs(a) ? b : a; };
    axis.Raw = further(raw, pad);
    if (axis.Source != AxisSource::Keys) {
        // Mouse and wheel readings are movement within this frame, so they are passed on without a
        // ramp.
        axis.Value = axis.Raw;
        return;
    }
    // Keys ramp towards their target at `sensitivity` per second and fall back at `gravity`;
    // a stick is already analogue and needs no ramp.
    float& keys = axis.KeyValue;
    // A negative product means the keys now point against the ramped value. With Snap, a value of
    // -0.6 restarts from 0 when the positive key goes down, instead of first travelling back.
    if (settings.Snap && raw != 0.0f && keys * raw < 0.0f) keys = 0.0f;
    const float rate = raw != 0.0f ? settings.Sensitivity : settings.Gravity;
    // With a sensitivity of 3 and a frame of 0.02 seconds the value moves 0.06 per poll, so it
    // takes 17 polls to get from 0 to 1.
    keys = Math::MoveTowards(keys, raw, rate * deltaTime);
    if (std::abs(keys) < settings.DeadZone) keys = 0.0f;
    axis.Value = further(keys, pad);
}

void InputSystem::UpdateButton(ButtonBinding& button) const {
    // Must be saved before PadHeld is worked out anew, or the down and up edges would be lost.
    button.PadWasHeld = button.PadHeld;
    if (!button.Pad) return;
    const float reading = _state.Pad(*button.Pad);
    // The threshold's sign picks the direction: with -0.5 a reading of -0.7 holds the button and
    // -0.3 does not.
    button.PadHeld = button.Threshold >= 0.0f ? reading > button.Threshold : reading < button.Threshold;
}

float InputSystem::PadReading(const AxisBinding& axis) const {
    if (!axis.Pad) return 0.0f;
    const float reading = _state.Pad(*axis.Pad);
    // The upper limit keeps the divisor below at 0.01 or more.
    const float deadZone = std::clamp(axis.Settings.PadDeadZone, 0.0f, 0.99f);
    const float beyond = std::abs(reading) - deadZone;
    if (beyond <= 0.0f) return 0.0f;
    // Rescales what lies beyond the dead zone so that the output starts at 0 and full deflection
    // still gives 1. With a dead zone of 0.2, a reading of -0.6 gives 0.4 / 0.8, so -0.5 before
    // sensitivity.
    return std::copysign(beyond / (1.0f - deadZone), reading) * axis.Settings.PadSensitivity;
}

float InputSystem::KeyDirection(const AxisBinding& axis) const {
    // Opposite keys held together cancel out to 0, and several keys on one side count no more than
    // one.
    return (AnyHeld(axis.Positive) ? 1.0f : 0.0f) - (AnyHeld(axis.Negative) ? 1.0f : 0.0f);
}

bool InputSystem::AnyHeld(const std::vector<KeyCode>& keys) const {
    for (KeyCode key : keys) {
        if (_state.Held(key)) return true;
    }
    return false;
}

}  // namespace engine
