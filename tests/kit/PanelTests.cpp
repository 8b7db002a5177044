/*
 * Checks the kit's panels and link button by invoking their clicks directly and reading the state
 * that follows: volume, picture, saved record, visibility or opened addresses. Components are
 * built by hand, with their references assigned before the first step. Volume and the link opener
 * are reached through static calls rather than through an object, so a test that replaces the
 * opener has to put it back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "kit/ButtonLink.h"
#include "kit/PanelOpener.h"
#include "kit/SettingsPanel.h"
#include "kit/ShopPanel.h"
#include "tests/kit/KitGameFixture.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

TEST_F(KitGameTest, TheSoundSwitchSetsTheVolumeSavesAndShowsItsPicture) {
    SaveSystem* save = StartSave();
    engine::GameObject* object = world.CreateObject("Settings");
    auto* panel = object->AddComponent<SettingsPanel>();
    panel->_canvasGroup = object->AddComponent<engine::CanvasGroup>();
    engine::GameObject* soundObject = world.CreateObject("Sound");
    panel->_sounds = soundObject->AddComponent<engine::Button>();
    engine::Image* picture = soundObject->AddComponent<engine::Image>();
    panel->_vibration = world.CreateObject("Buzz")->AddComponent<engine::Button>();
    panel->_soundsOn = engine::Sprite::Generate("button");
    panel->_soundsOff = engine::Sprite::Generate("ring");
    panel->_vibrationOn = panel->_vibrationOff = engine::Sprite::Generate("circle");
    world.Step();
    panel->ShowElement();

    // Sound starts switched on, so the first click mutes it.
    panel->OnButtonSoundsClick();
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(picture->Sprite, panel->_soundsOff);
    // Resetting and starting the save again reads the record from storage, which shows that the
    // click itself saved it.
    Veltrum::SaveExtension::Reset();
    EXPECT_FALSE(StartSave()->Data.Sounds);

    // A volume set from elsewhere is not remembered: switching the sound on gives 1, not 0.4.
    engine::AudioListener::SetVolume(0.4f);
    panel->OnButtonSoundsClick();
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(picture->Sprite, panel->_soundsOn);
    EXPECT_TRUE(SaveSystem::Instance()->Data.Sounds);
    (void)save;
}

TEST_F(KitGameTest, AnOpenerTogglesItsPanelAndAPanelClosesWithItsOwnButton) {
    engine::GameObject* panelObject = world.CreateObject("Shop");
    // The object stays inactive until the canvas group and close button are assigned, so that
    // activation finds both in place.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<ShopPanel>();
    panel->_canvasGroup = panelObject->AddComponent<engine::CanvasGroup>();
    engine::Button* close = world.CreateObject("Close")->AddComponent<engine::Button>();
    panel->_close = close;
    panelObject->SetActive(true);
    engine::GameObject* openerObject = world.CreateObject("Open");
    engine::Button* open = openerObject->AddComponent<engine::Button>();
    openerObject->AddComponent<PanelOpener>()->_panel = panel;
    int changes = 0;
    // Listening starts before the first step, so the final count of 4 covers open, close, open,
    // close and shows that starting up reports no change.
    panel->OnElementStateChanged.AddListener([&] { ++changes; });
    world.Step();

    open->OnClick.Invoke();
    EXPECT_TRUE(panel->IsShowed());
    close->OnClick.Invoke();
    EXPECT_FALSE(panel->IsShowed());
    open->OnClick.Invoke();
    open->OnClick.Invoke();
    EXPECT_FALSE(panel->IsShowed());
    EXPECT_EQ(changes, 4);
}

TEST(ButtonLinkTest, OnlyWebAddressesAreHandedToTheSystem) {
    KitTestWorld ui;
    std::vector<std::string> opened;
    // The opener captures a local list by reference, so it must be replaced again before this test
    // returns.
    ButtonLink::SetOpener(engine::UrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    }));
    engine::GameObject* object = ui.world.CreateObject("Help");
    engine::Button* button = object->AddComponent<engine::Button>();
    ButtonLink* link = object->AddComponent<ButtonLink>();
    ui.world.Step();
    // One button serves all three addresses, so the link has to read its address at each click.
    // Only the https one may reach the opener.
    for (const char* url : {"https://example.org/help", "file:///etc/passwd", "javascript:alert(1)"}) {
        link->_url = url;
        button->OnClick.Invoke();
    }
    ButtonLink::SetOpener(engine::UrlOpener());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}

}  // namespace
}  // namespace Tessivar::testing
