/*
 * Fills in a match's result on opening, ends the match and handles the two ways out. Both buttons
 * reset the game data and set the Menu state, then load a scene or start the map anew. The
 * concrete screens supply only the text of the end event.
 */
#include "ui/ResultUIScreen.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/RequiredParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/MatchManager.h"
#include "match/SceneLoaderSystem.h"
#include "services/AdvertisementSystem.h"
#include "services/Analytics.h"
#include "services/Vibrations.h"

namespace {

// A label that isn't set is skipped, so a screen may leave out any figure.
void Show(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->Value = std::to_string(value);
}

}  // namespace

void ResultUIScreen::Start() {
    engine::RequiredParts parts(*this);
    // The second button is described in words because its field name differs between screens.
    parts.Need(_menu, "_menu").Need(_again, "the play-again button");
    if (!parts.AllFound()) return;
    _menu->OnClick.AddListener(this, &ResultUIScreen::OnButtonMenuClick);
    _again->OnClick.AddListener(this, &ResultUIScreen::OnButtonRestartClick);
}

void ResultUIScreen::Open() {
    UIScreen::Open();
    const Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    const Veltrum::GameData& game = *bootstrap.GetGameData();
    const Veltrum::PlayerData& player = *bootstrap.GetPlayerData();
    Show(_commandosScore, game.CommandosKills);
    Show(_enemyScore, game.EnemiesKills);
    // The first leaderboard entry supplies the kills; an empty board shows 0.
    Show(_killsText, game.LeaderboardItems.empty() ? 0 : game.LeaderboardItems.front().Kills);
    Show(_respawnsText, game.RespawnsCount);
    Show(_highestStreakText, player.HighestStreak);
    if (MatchManager* manager = MatchManager::Instance()) manager->StopMatch();
    // For match 1 the Win screen sends "MATCH 1 END: Win".
    Analytics::SendDesignEvent(engine::Format(EndEventText(), player.MatchId));
}

void ResultUIScreen::OnButtonMenuClick() {
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    bootstrap.ChangeGameState(Veltrum::GameStateID::Menu);
    // The reset has to come before the scene is loaded.
    bootstrap.GetGameData()->Reset();
    bootstrap.GetSystem<SceneLoaderSystem>()->LoadScene();
    ClickAndAdvert();
}

void ResultUIScreen::OnButtonRestartClick() {
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    Veltrum::GameData& game = *bootstrap.GetGameData();
    // The map's id is kept across the reset, then put back before OnLoadMap starts the loading.
    const int map = game.CurrentSceneId;
    game.Reset();
    game.CurrentSceneId = map;
    bootstrap.ChangeGameState(Veltrum::GameStateID::Menu);
    bootstrap.GetSystem<SceneLoaderSystem>()->MenuScreen()->OnLoadMap();
    ClickAndAdvert();
}

void ResultUIScreen::ClickAndAdvert() {
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    // The balance may be absent; the advert is requested either way.
    if (const Veltrum::GameBalance* balance = bootstrap.GetGameData()->BalanceConfig.get())
        Vibrations::Click(balance->UiClickVibro);
    bootstrap.GetSystem<AdvertisementSystem>()->ShowInterstitial();
}
