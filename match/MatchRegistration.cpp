/*
 * Makes the match components known to the registry under the names content files use, with the
 * fields to set and the methods to call. Those names are strings apart from the C++ identifiers,
 * so a member can be renamed without touching content as long as its string stays the same. The
 * component classes declare this function a friend, which lets it take the addresses of their
 * private fields.
 */
#include "match/MatchRegistration.h"

#include "combat/BotSpawner.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameBalance.h"
#include "framework/GameSystemRegistration.h"
#include "framework/UIScreen.h"
#include "kit/ProgressBar.h"
#include "match/ArenaMatchStarter.h"
#include "match/FirstSceneLoader.h"
#include "match/GameUIScreen.h"
#include "match/MatchMakingSystem.h"
#include "match/MatchManager.h"
#include "match/MenuUIScreen.h"
#include "match/SceneLoaderSystem.h"

void RegisterMatchComponents(engine::Registry& registry) {
    // Both spawners have to be set: MissingParts refuses the match while either is empty.
    registry.Component<MatchManager>("MatchManager")
        .Field("_commandosSpawner", &MatchManager::_commandosSpawner)
        .Field("_enemiesSpawner", &MatchManager::_enemiesSpawner)
        .Method("StartMatch", &MatchManager::StartMatch)
        .Method("StopMatch", &MatchManager::StopMatch);
    // Used only when the game data has no balance record yet.
    registry.Component<ArenaMatchStarter>("ArenaMatchStarter")
        .Field("_balance", &ArenaMatchStarter::_balance);
    registry.Component<FirstSceneLoader>("FirstSceneLoader")
        .Field("_sceneIndex", &FirstSceneLoader::_sceneIndex);
    // The label may stay empty; UpdateTimer then does nothing.
    registry.Component<GameUIScreen>("GameUIScreen")
        .Base<Veltrum::UIScreen>()
        .Field("_timerText", &GameUIScreen::_timerText);
    // Subscribe requires each of these fields except _mapsPreviews, whose order matters instead:
    // entry 0 belongs to scene 2, entry 2 to scene 4.
    registry.Component<MenuUIScreen>("MenuUIScreen")
        .Base<Veltrum::UIScreen>()
        .Field("_firstMap", &MenuUIScreen::_firstMap)
        .Field("_secondMap", &MenuUIScreen::_secondMap)
        .Field("_thirdMap", &MenuUIScreen::_thirdMap)
        .Field("_chooseTheMap", &MenuUIScreen::_chooseTheMap)
        .Field("_loading", &MenuUIScreen::_loading)
        .Field("_progressBar", &MenuUIScreen::_progressBar)
        .Field("_mapPreview", &MenuUIScreen::_mapPreview)
        .Field("_mapsPreviews", &MenuUIScreen::_mapsPreviews)
        .Method("OnLoadFirstMap", &MenuUIScreen::OnLoadFirstMap)
        .Method("OnLoadSecondMap", &MenuUIScreen::OnLoadSecondMap)
        .Method("OnLoadThirdMap", &MenuUIScreen::OnLoadThirdMap)
        .Method("OnLoadMap", &MenuUIScreen::OnLoadMap);
    // StopMatch can be called at any moment, since it returns at once when no timer is running.
    Veltrum::RegisterGameSystem<MatchMakingSystem>(registry, "MatchMakingSystem")
        .Method("StartTimer", &MatchMakingSystem::StartTimer)
        .Method("StopMatch", &MatchMakingSystem::StopMatch);
    Veltrum::RegisterGameSystem<SceneLoaderSystem>(registry, "SceneLoaderSystem")
        .Field("_config", &SceneLoaderSystem::_config)
        .Method("LoadScene", &SceneLoaderSystem::LoadScene)
        .Method("ReloadScene", &SceneLoaderSystem::ReloadScene);
}
