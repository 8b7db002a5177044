/*
 * Adds sound and vibration switches to the show and hide behaviour of UIElement. Start wires the
 * buttons, and a click changes the saved flag and redraws. Each switch has one picture for its on
 * state and one for its off state.
 */
#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "kit/UIElement.h"

namespace engine {
class Button;
}

namespace Tessivar {

// The sound and vibration switches, kept in the kit's record.
class SettingsPanel : public UIElement {
public:
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::Button> _sounds;
    engine::Ref<engine::Button> _vibration;
    std::shared_ptr<const engine::Asset> _soundsOn;
    std::shared_ptr<const engine::Asset> _soundsOff;
    std::shared_ptr<const engine::Asset> _vibrationOn;
    std::shared_ptr<const engine::Asset> _vibrationOff;

    void Start() override;
    void OnButtonSoundsClick();
    void OnButtonVibrationClick();

protected:
    // Redrawn at every show, because the saved flags may have changed since the pictures were last
    // set.
    void OnShow() override { RefreshPictures(); }
    void OnHide() override {}

private:
    void CheckSetUp() const;
    void RefreshPictures();
    static void ApplyVolume(bool soundsOn);
};

}  // namespace Tessivar
