#include "match/SceneLoaderSystem.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameBalance.h"
#include "framework/GameData.h"
#include "framework/PlayerData.h"

void SceneLoaderSystem::Awake() {
    engine::Engine::Current().DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
}

void SceneLoaderSystem::OnInit() {
    if (!_config) {
        // Bots, guns and the timer read the record every frame: an all-zero one keeps them
        // running (a match then ends at once) where a missing one would bring the game down.
        engine::Log::Error(
            GetGameObject()->GetName() +
            ": SceneLoaderSystem has no GameBalance record (_config); the game runs on zero values");
        game->BalanceConfig = std::make_shared<const Veltrum::GameBalance>();
        return;
    }
    game->BalanceConfig = _config;
}

bool SceneLoaderSystem::LoadScene() {
    try {
        engine::SceneManager::Current().LoadScene(game->CurrentSceneId);
    } catch (const std::out_of_range& error) {
        engine::Log::Error("SceneLoaderSystem cannot load the scene " + std::to_string(game->CurrentSceneId) +
                           ": " + error.what());
        return false;
    }
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetVolume(player->Volume);
    return true;
}

void SceneLoaderSystem::ReloadScene() {
    screen->OnLoadMap();
}
