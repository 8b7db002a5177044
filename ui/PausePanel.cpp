/*
 * Runs the pause menu, from opening it to saving the settings or leaving the match. Start checks
 * the references and connects the widgets, whose handlers write each change into the player data
 * at once. Closing by key or button takes the same path, which saves that data and lifts the
 * pause. Leaving goes through the warning panel and then closes the panel the same way before the
 * match is stopped.
 */
#include "ui/PausePanel.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/RequiredParts.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/MatchMakingSystem.h"
#include "match/SceneLoaderSystem.h"
#include "services/AdvertisementSystem.h"
#include "services/Vibrations.h"

namespace {

// Needs a bootstrap with player data; there is no null check here.
Veltrum::PlayerData& Player() {
    return *Veltrum::Bootstrap::Instance()->GetPlayerData();
}

}  // namespace

void PausePanel::Start() {
    engine::RequiredParts parts(*this);
    parts.Need(_volume, "_volume")
        .Need(_vibration, "_vibration")
        .Need(_sensitivity, "_sensitivity")
        .Need(_continue, "_continue")
        .Need(_mainMenu, "_mainMenu")
        .Need(_panel, "_panel")
        .Need(_exitWarningPanel, "_exitWarningPanel")
        .Need(_cancel, "_cancel")
        .Need(_backToMenu, "_backToMenu");
    Veltrum::Bootstrap::Require(parts);
    // With a part missing, no listener is connected at all.
    if (!parts.AllFound()) return;
    _volume->OnValueChanged.AddListener(this, &PausePanel::OnVolumeValueChanged);
    _vibration->OnValueChanged.AddListener(this, &PausePanel::OnVibrationValueChanged);
    _sensitivity->OnValueChanged.AddListener(this, &PausePanel::OnSensitivityValueChanged);
    _continue->OnClick.AddListener(this, &PausePanel::OnButtonContinueClick);
    _mainMenu->OnClick.AddListener(this, &PausePanel::OnButtonMainMenuClick);
    _cancel->OnClick.AddListener(this, &PausePanel::OnButtonCancelClick);
    _backToMenu->OnClick.AddListener(this, &PausePanel::OnButtonBackToMenuClick);
    // Applies the stored volume from the start, without waiting for the panel to be opened.
    engine::AudioListener::SetVolume(Player().Volume);
}

void PausePanel::Update() {
    if (!engine::Input::GetButtonDown(CANCEL_BUTTON)) return;
    if (IsOpen()) {
        OnButtonContinueClick();
    } else {
        OpenPanel();
    }
}

bool PausePanel::IsOpen() const {
    return _panel->ActiveSelf();
}

void PausePanel::OpenPanel() {
    // Content and other code can call this directly, so a disabled panel has to refuse here.
    if (!Enabled()) return;
    const Veltrum::PlayerData& player = Player();
    // Setting a widget can run its change handler, which writes the same value back into the
    // player data.
    _volume->SetValue(player.Volume);
    _vibration->SetIsOn(player.Vibration);
    _sensitivity->SetValue(player.Sensitivity);
    Veltrum::Bootstrap::Instance()->GetGameData()->IsPaused = true;
    _panel->SetActive(true);
    ClickVibration();
}

void PausePanel::OnButtonContinueClick() {
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    // The handlers have already put the changes into the player data, so the widgets need not be
    // read before saving.
    bootstrap.SaveGame();
    bootstrap.GetGameData()->IsPaused = false;
    _panel->SetActive(false);
    ClickVibration();
}

void PausePanel::OnVolumeValueChanged(float value) {
    Player().Volume = value;
    engine::AudioListener::SetVolume(value);
}

void PausePanel::OnVibrationValueChanged(bool value) {
    Player().Vibration = value;
}

void PausePanel::OnSensitivityValueChanged(float value) {
    Player().Sensitivity = value;
}

void PausePanel::OnButtonMainMenuClick() {
    _exitWarningPanel->SetActive(true);
    ClickVibration();
}

void PausePanel::OnButtonCancelClick() {
    _exitWarningPanel->SetActive(false);
    ClickVibration();
}

// The warning is hidden first, so it isn't still showing at the next opening. StopMatch comes
// before Reset, while the match's data is still in place, and the scene is loaded only after the
// reset.
void PausePanel::OnButtonBackToMenuClick() {
    _exitWarningPanel->SetActive(false);
    OnButtonContinueClick();
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    bootstrap.GetSystem<MatchMakingSystem>()->StopMatch();
    bootstrap.ChangeGameState(Veltrum::GameStateID::Menu);
    bootstrap.GetGameData()->Reset();
    bootstrap.GetSystem<SceneLoaderSystem>()->LoadScene();
    ClickVibration();
    bootstrap.GetSystem<AdvertisementSystem>()->ShowInterstitial();
}

void PausePanel::ClickVibration() {
    // Without a balance there is no vibration strength to use, so the click stays silent.
    if (const Veltrum::GameBalance* balance =
            Veltrum::Bootstrap::Instance()->GetGameData()->BalanceConfig.get())
        Vibrations::Click(balance->UiClickVibro);
}
