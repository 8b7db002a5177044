#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"
#include "engine/input/PadAxis.h"

namespace engine {

// The engine module behind Input: polls its source at the frame's input step and keeps the
// named axes and buttons of the project settings (the defaults when the settings name none).
// The settings are read at the first poll or lookup, whichever comes first.
class InputSystem final : public EngineModule {
public:
    explicit InputSystem(std::unique_ptr<InputSource> source);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently created input system; throws when there is none.
    static InputSystem& Current();
    static InputSystem* CurrentOrNull() { return _current; }

    void PollInput() override;

    InputSource& Source() const { return *_source; }
    // Hears every change the source makes from now on (a recorder); nullptr stops.
    void SetJournal(InputJournal* journal) { _state.SetJournal(journal); }
    const InputState& State() const { return _state; }

    // Throw std::invalid_argument for names the settings do not define.
    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    bool HasAxis(std::string_view name) const;
    bool HasButton(std::string_view name) const;

private:
    enum class AxisSource { Keys, MouseX, MouseY, MouseWheel };
    struct AxisBinding {
        InputAxisSettings Settings;
        AxisSource Source = AxisSource::Keys;
        std::vector<KeyCode> Negative;
        std::vector<KeyCode> Positive;
        std::optional<PadAxis> Pad;
        float Raw = 0.0f;
        float Value = 0.0f;
        // The keys' own ramped value, apart from the pad's reading.
        float KeyValue = 0.0f;
    };
    struct ButtonBinding {
        std::string Name;
        std::vector<KeyCode> Keys;
        std::optional<PadAxis> Pad;
        float Threshold = 0.5f;
        // Whether the pad axis holds the button this frame and did so the frame before.
        bool PadHeld = false;
        bool PadWasHeld = false;
    };
    void Bind() const;
    void BindAxis(const InputAxisSettings& settings) const;
    static std::vector<KeyCode> ParseKeys(const std::string& owner, const std::vector<std::string>& names);
    static std::optional<PadAxis> ParsePadAxis(const std::string& owner, const std::string& name);
    // A project names a dozen axes and buttons, looked up many times a frame: a straight search
    // beats hashing the name.
    const AxisBinding* SearchAxis(std::string_view name) const;
    const ButtonBinding* SearchButton(std::string_view name) const;
    const AxisBinding& FindAxis(std::string_view name) const;
    const ButtonBinding& FindButton(std::string_view name) const;
    void UpdateAxis(AxisBinding& axis, float deltaTime) const;
    void UpdateButton(ButtonBinding& button) const;
    float PadReading(const AxisBinding& axis) const;
    float KeyDirection(const AxisBinding& axis) const;
    bool AnyHeld(const std::vector<KeyCode>& keys) const;

    static InputSystem* _current;

    std::unique_ptr<InputSource> _source;
    InputState _state;
    mutable bool _bound = false;
    mutable std::vector<AxisBinding> _axes;
    mutable std::vector<ButtonBinding> _buttons;
};

}  // namespace engine
