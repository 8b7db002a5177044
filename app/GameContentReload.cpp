/*
 * Loads a changed scene again while keeping the player's view. The reload callback saves the view
 * and starts the load, and the SceneLoaded listener restores it once a scene is in. Both callbacks
 * capture this object's address, so it must outlive their use.
 */
#include "app/GameContentReload.h"

#include <string>

#include "engine/core/Json.h"
#include "engine/scene/ContentWatch.h"
#include "engine/scene/SceneManager.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "match/MenuUIScreen.h"
#include "match/SceneLoaderSystem.h"

GameContentReload::GameContentReload(engine::SceneManager& scenes) : _scenes(scenes) {
    scenes.WatchContent().SetSceneReload(
        [this](const std::string& path, int buildIndex) { Reload(path, buildIndex); });
    scenes.SceneLoaded.AddListener([this](engine::Scene&, const engine::Json&) { _view.Restore(); });
}

void GameContentReload::Reload(const std::string& path, int buildIndex) {
    _view.Keep();
    // Returns early only if a load is really pending; otherwise the scene is loaded directly
    // below.
    if (PlayMapAgain(buildIndex) && _scenes.LoadPending()) return;
    // Also while the loading screen runs: its bar goes on and the match begins on the new scene.
    if (buildIndex >= 0) {
        _scenes.LoadScene(buildIndex);
    } else {
        _scenes.LoadScene(path);
    }
}

// All the tests come before the first change, so a false result leaves the match data and state as
// they were.
bool GameContentReload::PlayMapAgain(int buildIndex) {
    Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap || buildIndex < MenuUIScreen::FIRST_MAP || buildIndex > MenuUIScreen::LAST_MAP)
        return false;
    SceneLoaderSystem* loader = bootstrap->GetSystem<SceneLoaderSystem>();
    if (!loader || !loader->MenuScreen()) return false;
    Veltrum::GameData& game = *bootstrap->GetGameData();
    if (bootstrap->GetCurrentGamestateID() == Veltrum::GameStateID::Menu) return false;
    game.Reset();
    // Set after Reset, so that clearing the match data cannot undo the choice of map.
    game.CurrentSceneId = buildIndex;
    // The pause panel is rebuilt closed with the map.
    game.IsPaused = false;
    bootstrap->ChangeGameState(Veltrum::GameStateID::Menu);
    loader->MenuScreen()->OnLoadMap();
    return true;
}
