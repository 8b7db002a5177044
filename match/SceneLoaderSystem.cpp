#include "match/SceneLoaderSystem.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameData.h"
#include "framework/PlayerData.h"

void SceneLoaderSystem::Awake() {
    engine::Engine::Current().DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
}

void SceneLoaderSystem::OnInit() {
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
