/*
 * Takes the player from the map buttons into a match. A button stores its scene number in the
 * shared game data and calls OnLoadMap, which swaps the panels, starts the bar and asks
 * SceneLoaderSystem for the scene. The bar runs on its own timing, not on the progress of the
 * load; once it is full, BeginMatch checks the scene and starts the match. A refused load or an
 * incomplete scene goes through ReturnToMenu. _used blocks a second load until Open clears it.
 */
#include "match/MenuUIScreen.h"

#include <algorithm>
#include <string>

#include "combat/LeaderboardSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "kit/ProgressBar.h"
#include "match/MatchMakingSystem.h"
#include "match/MatchManager.h"
#include "match/SceneLoaderSystem.h"
#include "services/Vibrations.h"

namespace {

Veltrum::GameData& Game() {
    return *Veltrum::Bootstrap::Instance()->GetGameData();
}

// Null while the game data has no balance record, so callers test it and skip the vibration.
const Veltrum::GameBalance* Balance() {
    return Game().BalanceConfig.get();
}

}  // namespace

void MenuUIScreen::Open() {
    UIScreen::Open();
    // A screen that is switched off may lack its panels, so they are left alone.
    if (!Enabled()) return;
    // A map load still under way when the menu opens again has been left (the pause panel can
    // leave while the bar fills): its bar must not go on to start a match.
    StopAllCoroutines();
    _chooseTheMap->SetActive(true);
    _loading->SetActive(false);
    _used = false;
}

void MenuUIScreen::Subscribe() {
    UIScreen::Subscribe();
    engine::RequiredParts parts(*this);
    parts.Need(_firstMap, "_firstMap")
        .Need(_secondMap, "_secondMap")
        .Need(_thirdMap, "_thirdMap")
        .Need(_chooseTheMap, "_chooseTheMap")
        .Need(_loading, "_loading")
        .Need(_progressBar, "_progressBar")
        .Need(_mapPreview, "_mapPreview");
    // The listeners need all three buttons, so none is added when a part is missing.
    if (!parts.AllFound()) return;
    _firstMap->OnClick.AddListener(this, &MenuUIScreen::OnLoadFirstMap);
    _secondMap->OnClick.AddListener(this, &MenuUIScreen::OnLoadSecondMap);
    _thirdMap->OnClick.AddListener(this, &MenuUIScreen::OnLoadThirdMap);
}

void MenuUIScreen::OnLoadFirstMap() {
    Game().CurrentSceneId = FIRST_MAP;
    OnLoadMap();
}

void MenuUIScreen::OnLoadSecondMap() {
    Game().CurrentSceneId = FIRST_MAP + 1;
    OnLoadMap();
}

void MenuUIScreen::OnLoadThirdMap() {
    Game().CurrentSceneId = FIRST_MAP + 2;
    OnLoadMap();
}

// Null for a scene number that is not a map's.
engine::Button* MenuUIScreen::MapButton(int sceneId) const {
    switch (sceneId) {
        case FIRST_MAP:
            return _firstMap.Get();
        case FIRST_MAP + 1:
            return _secondMap.Get();
        case FIRST_MAP + 2:
            return _thirdMap.Get();
        default:
            return nullptr;
    }
}

void MenuUIScreen::OnLoadMap() {
    if (_used || !Enabled()) return;
    const int map = Game().CurrentSceneId;
    if (map < FIRST_MAP || map > LAST_MAP) {
        engine::Log::Error("MenuUIScreen: " + std::to_string(map) + " is not a map's scene number (" +
                           std::to_string(FIRST_MAP) + " to " + std::to_string(LAST_MAP) + ")");
        return;
    }
    _used = true;
    _chooseTheMap->SetActive(false);
    _loading->SetActive(true);
    // Scene 2 takes preview 0 and scene 4 preview 2. When the list is too short, the picture stays
    // as it was.
    const auto preview = static_cast<size_t>(map - FIRST_MAP);
    if (preview < _mapsPreviews.size()) _mapPreview->Sprite = _mapsPreviews[preview];
    _progressBar->SetProgress(0.0f, 100.0f);
    StartCoroutine(Loading());
    // The bar is already running here; on a refused load ReturnToMenu stops it, so it cannot go on
    // to BeginMatch.
    if (!Veltrum::Bootstrap::Instance()->GetSystem<SceneLoaderSystem>()->LoadScene()) {
        ReturnToMenu("the map " + std::to_string(map) + " cannot be loaded");
        return;
    }
    if (const Veltrum::GameBalance* balance = Balance()) Vibrations::Click(balance->UiClickVibro);
}

// Steps of 30 to 59 fill the bar in two to four rounds, so with the waits it takes about 2.1 to
// 3.7 seconds.
engine::Routine MenuUIScreen::Loading() {
    int progress = 0;
    co_await engine::WaitForSeconds{FIRST_WAIT};
    while (progress < 100) {
        // Range leaves out its upper bound, hence the + 1. The clamp ends an overshoot at 100: 59
        // + 59 = 118 shows as 100.
        progress = std::clamp(progress + engine::Random::Shared().Range(MIN_STEP, MAX_STEP + 1), 0, 100);
        _progressBar->SetProgress(static_cast<float>(progress), 100.0f);
        if (const Veltrum::GameBalance* balance = Balance()) Vibrations::Click(balance->MapLoadingVibro);
        co_await engine::WaitForSeconds{STEP_WAIT};
    }
    BeginMatch();
}

void MenuUIScreen::BeginMatch() {
    // Checked only after the bar has filled, which gives the scene time to load and its spawners
    // time to fill the teams.
    const std::string missing = MatchManager::MissingParts(Game().CurrentSceneId);
    if (!missing.empty()) {
        ReturnToMenu(missing);
        return;
    }
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    // Instance() cannot be null here, because MissingParts has just found the manager.
    MatchManager::Instance()->StartMatch();
    bootstrap.GetSystem<MatchMakingSystem>()->StartTimer();
    bootstrap.GetSystem<LeaderboardSystem>()->Initialize();
    bootstrap.ChangeGameState(Veltrum::GameStateID::Game);
}

void MenuUIScreen::ReturnToMenu(const std::string& problem) {
    // Logged before Reset, as the message reads CurrentSceneId from the data being reset.
    engine::Log::Error("MenuUIScreen: no match on the map " + std::to_string(Game().CurrentSceneId) + ": " +
                       problem + "; back to the menu");
    // Ends the bar after a refused load. When the call comes from BeginMatch, Loading itself is
    // the caller and has no steps left to run.
    StopAllCoroutines();
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    Game().Reset();
    bootstrap.ChangeGameState(Veltrum::GameStateID::Menu);
    bootstrap.GetSystem<SceneLoaderSystem>()->LoadScene();
}
