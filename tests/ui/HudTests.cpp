/*
 * Boots the whole game, enters a map through its menu, and checks that the HUD, the cursor and the
 * interface navigation follow the shared game data and the current state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/Cursor.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "match/MatchMakingSystem.h"
#include "match/MenuUIScreen.h"
#include "match/SceneLoaderSystem.h"
#include "player/MobileInput.h"
#include "tests/match/BootedGame.h"
#include "ui/CursorGuard.h"
#include "ui/HealthBar.h"
#include "ui/WeaponBar.h"

namespace {

using engine::BootedGame;
using Veltrum::GameStateID;

// Returns the first text whose object has this name. The fallback is a value no test expects, so a
// missing object fails the comparison with readable output.
std::string TextNamed(const std::string& name) {
    for (engine::Text* text : engine::Engine::Current().FindObjectsOfType<engine::Text>()) {
        if (text->GetGameObject()->GetName() == name) return text->Value;
    }
    return "<none>";
}

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each step needs the one before it, so a failure stops the setup here; the map gets at
        // most five seconds to start.
        ASSERT_TRUE(booted.MenuReady());
        ASSERT_TRUE(booted.Flow().Click(*FlowPlayer::Menu()->MapButton(4)));
        ASSERT_TRUE(booted.Flow().StepUntil([] { return FlowPlayer::State() == GameStateID::Game; }, 5.0));
    }
    BootedGame booted;
};

TEST_F(MapTest, TheHudFollowsTheGameDataEventsAndStopsListeningWithItsMap) {
    Veltrum::GameData& game = BootedGame::Data();
    // Going from 0 back up to 100 shows that the text takes the raised value as it is.
    for (const int health : {37, 0, 100}) {
        game.OnDamage.Raise(health);
        EXPECT_EQ(TextNamed("Health"), std::to_string(health));
    }
    // The event carries no values, so the data has to be in place before it is raised.
    game.WeaponIcon = engine::Sprite::Generate("icon_pistol");
    game.WeaponAmmo = 5;
    game.WeaponTotalAmmo = 12;
    game.OnChangeWeapon.Raise();
    EXPECT_EQ(TextNamed("Ammo"), "5");
    EXPECT_EQ(TextNamed("Total"), "12");
    const auto* icon = engine::Engine::Current().FindObjectOfType<WeaponBar>()->GetGameObject();
    EXPECT_EQ(icon->GetTransform()->Find("Icon")->GetGameObject()->GetComponent<engine::Image>()->Sprite,
              game.WeaponIcon);
    // Leaves the map in order: match stopped, state changed, data reset, scene loaded. The two
    // steps let the old map's objects go before the listeners are counted.
    BootedGame::Framework().GetSystem<MatchMakingSystem>()->StopMatch();
    BootedGame::Framework().ChangeGameState(GameStateID::Menu);
    game.Reset();
    BootedGame::Framework().GetSystem<SceneLoaderSystem>()->LoadScene();
    booted.Game().Step(2);
    EXPECT_EQ(game.OnDamage.Count(), 0);
    EXPECT_EQ(game.OnChangeWeapon.Count(), 0);
}

TEST_F(MapTest, TheCursorAndTheKeysBelongToPlayOnlyWhileItRunsWithThePanelClosed) {
    struct Case {
        GameStateID state;
        bool paused;
        bool mobile;
        bool look;
        bool navigates;
    };
    // Only running, unpaused play off mobile hides and locks the cursor. Mobile play has neither a
    // locked cursor nor navigation, so the last two columns are not simply opposites.
    const std::vector<Case> cases = {
        {GameStateID::Game, false, false, true, false}, {GameStateID::Game, true, false, false, true},
        {GameStateID::Game, false, true, false, false}, {GameStateID::Win, false, false, false, true},
        {GameStateID::Died, false, false, false, true}, {GameStateID::Menu, false, false, false, true}};
    for (const Case& c : cases) {
        // All three inputs are set in every row, so none is inherited from the row before.
        BootedGame::Framework().ChangeGameState(c.state);
        BootedGame::Data().IsPaused = c.paused;
        MobileInput::Instance->IsMobile = c.mobile;
        booted.Game().Step();
        EXPECT_EQ(engine::Cursor::Visible(), !c.look) << static_cast<int>(c.state);
        EXPECT_EQ(engine::Cursor::LockState() == engine::CursorLockMode::Locked, c.look)
            << static_cast<int>(c.state);
        EXPECT_EQ(engine::EventSystem::Current()->NavigationEnabled(), c.navigates)
            << static_cast<int>(c.state) << (c.paused ? " paused" : "");
    }
}

}  // namespace
