#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Registry;
class Slider;
class Toggle;
}  // namespace engine

// The in-match pause menu: sound volume, vibration and look sensitivity, continue (which saves),
// and leaving for the menu behind a confirmation. Pausing is the game data's flag; time runs on.
class PausePanel : public engine::Behaviour {
public:
    static constexpr const char* CANCEL_BUTTON = "Cancel";

    void Start() override;
    void Update() override;

    void OpenPanel();
    void OnButtonContinueClick();
    void OnVolumeValueChanged(float value);
    void OnVibrationValueChanged(bool value);
    void OnSensitivityValueChanged(float value);
    void OnButtonMainMenuClick();
    void OnButtonCancelClick();
    void OnButtonBackToMenuClick();

    bool IsOpen() const;

private:
    friend void RegisterGameUiComponents(engine::Registry& registry);

    static void ClickVibration();

    engine::Ref<engine::Slider> _volume;
    engine::Ref<engine::Toggle> _vibration;
    engine::Ref<engine::Slider> _sensitivity;
    engine::Ref<engine::Button> _continue;
    engine::Ref<engine::Button> _mainMenu;
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::GameObject> _exitWarningPanel;
    engine::Ref<engine::Button> _cancel;
    engine::Ref<engine::Button> _backToMenu;
};
