/*
 * Flips the saved sound and vibration flags from two buttons and mirrors them in the button
 * pictures and the listener volume. The flags live in SaveSystem's Data and the panel keeps no
 * copy, so each handler changes that record, saves it and then redraws from it. Without a
 * SaveSystem the handlers and the redraw do nothing.
 */
#include "kit/SettingsPanel.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kit/SaveSystem.h"
#include "kit/Settings.h"

namespace Tessivar {
namespace {

void ShowPicture(const engine::Ref<engine::Button>& button,
                 const std::shared_ptr<const engine::Asset>& picture) {
    if (engine::Button* target = button.Get()) {
        if (engine::Image* image = target->GetComponent<engine::Image>()) image->Sprite = picture;
    }
}

}  // namespace

void SettingsPanel::Start() {
    // The saved choice is applied at start; otherwise the volume would not follow it until the
    // first click on the sounds button.
    if (SaveSystem* save = SaveSystem::Instance()) ApplyVolume(save->Data.Sounds);
    CheckSetUp();
    // HideElement belongs to UIElement, so the cast gives the listener a target of the same class
    // as the method pointer.
    if (engine::Button* close = _close.Get())
        close->OnClick.AddListener(static_cast<UIElement*>(this), &UIElement::HideElement);
    if (engine::Button* sounds = _sounds.Get())
        sounds->OnClick.AddListener(this, &SettingsPanel::OnButtonSoundsClick);
    if (engine::Button* vibration = _vibration.Get())
        vibration->OnClick.AddListener(this, &SettingsPanel::OnButtonVibrationClick);
}

void SettingsPanel::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (!_sounds || !_vibration)
        engine::Log::Error("Settings Panel: it seems like one of settings button is null.");
    if (!_soundsOn || !_soundsOff || !_vibrationOn || !_vibrationOff)
        engine::Log::Error("Settings Panel: it seems like one of button's sprite is null.");
}

void SettingsPanel::RefreshPictures() {
    const SaveSystem* save = SaveSystem::Instance();
    if (!save) return;
    // The picture shows the present state of the flag, so a handler has to flip the flag before it
    // calls this.
    ShowPicture(_sounds, save->Data.Sounds ? _soundsOn : _soundsOff);
    ShowPicture(_vibration, save->Data.Vibration ? _vibrationOn : _vibrationOff);
}

void SettingsPanel::OnButtonSoundsClick() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) return;
    save->Data.Sounds = !save->Data.Sounds;
    save->SaveData();
    ApplyVolume(save->Data.Sounds);
    RefreshPictures();
}

void SettingsPanel::OnButtonVibrationClick() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) return;
    save->Data.Vibration = !save->Data.Vibration;
    save->SaveData();
    RefreshPictures();
}

void SettingsPanel::ApplyVolume(bool soundsOn) {
    engine::AudioListener::SetVolume(soundsOn ? 1.0f : 0.0f);
}

}  // namespace Tessivar
