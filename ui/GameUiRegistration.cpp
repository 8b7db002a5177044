/*
 * Ties the names used by content files to the C++ components, fields and methods of the game's UI.
 * When a C++ member is renamed, only the member pointer here needs to change; the string has to
 * stay as the content spells it.
 */
#include "ui/GameUiRegistration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/CursorGuard.h"
#include "ui/HealthBar.h"
#include "ui/PausePanel.h"
#include "ui/RenderScaleSetting.h"
#include "ui/ResultUIScreen.h"
#include "ui/WeaponBar.h"

namespace {

using ButtonField = engine::Ref<engine::Button> ResultUIScreen::*;

// Registers a result screen whose second button has its own field name in content but is stored in
// the shared `_again`. The cast turns the pointer to a base member into one to a member of Screen.
// The pointer is passed in because `_again` is private and this helper is not a friend.
template <class Screen>
void RegisterResultScreen(engine::Registry& registry, const char* name, const char* againField,
                          ButtonField again) {
    registry.Component<Screen>(name).template Base<ResultUIScreen>().Field(
        againField, static_cast<engine::Ref<engine::Button> Screen::*>(again));
}

}  // namespace

// The classes with private fields name this very function as a friend, so the pointers to those
// fields have to be formed in its body.
void RegisterGameUiComponents(engine::Registry& registry) {
    // This class is abstract; its common fields are listed once here and the three concrete
    // screens name it as their base.
    registry.Component<ResultUIScreen>("ResultUIScreen")
        .Base<Veltrum::UIScreen>()
        .Field("_commandosScore", &ResultUIScreen::_commandosScore)
        .Field("_enemyScore", &ResultUIScreen::_enemyScore)
        .Field("_killsText", &ResultUIScreen::_killsText)
        .Field("_respawnsText", &ResultUIScreen::_respawnsText)
        .Field("_highestStreakText", &ResultUIScreen::_highestStreakText)
        .Field("_menu", &ResultUIScreen::_menu)
        .Method("OnButtonMenuClick", &ResultUIScreen::OnButtonMenuClick)
        .Method("OnButtonRestartClick", &ResultUIScreen::OnButtonRestartClick);
    RegisterResultScreen<WinUIScreen>(registry, "WinUIScreen", "_playAgain", &ResultUIScreen::_again);
    // Here "_restart" fills the same member that "_playAgain" fills on the other two.
    RegisterResultScreen<LoseUIScreen>(registry, "LoseUIScreen", "_restart", &ResultUIScreen::_again);
    RegisterResultScreen<DrawUIScreen>(registry, "DrawUIScreen", "_playAgain", &ResultUIScreen::_again);
    registry.Component<PausePanel>("PausePanel")
        .Field("_volume", &PausePanel::_volume)
        .Field("_vibration", &PausePanel::_vibration)
        .Field("_sensitivity", &PausePanel::_sensitivity)
        .Field("_continue", &PausePanel::_continue)
        .Field("_mainMenu", &PausePanel::_mainMenu)
        .Field("_panel", &PausePanel::_panel)
        .Field("_exitWarningPanel", &PausePanel::_exitWarningPanel)
        .Field("_cancel", &PausePanel::_cancel)
        .Field("_backToMenu", &PausePanel::_backToMenu)
        .Method("OpenPanel", &PausePanel::OpenPanel)
        .Method("OnButtonContinueClick", &PausePanel::OnButtonContinueClick);
    registry.Component<RenderScaleSetting>("RenderScaleSetting")
        .Field("_slider", &RenderScaleSetting::_slider)
        .Field("_value", &RenderScaleSetting::_value);
    // The animator and the sound source are not fields: Start looks them up on the widget's own
    // object.
    registry.Component<HealthBar>("HealthBar").Field("_text", &HealthBar::_text);
    registry.Component<WeaponBar>("WeaponBar")
        .Field("_icon", &WeaponBar::_icon)
        .Field("_ammo", &WeaponBar::_ammo)
        .Field("_totalAmmo", &WeaponBar::_totalAmmo);
    registry.Component<CursorGuard>("CursorGuard");
}
