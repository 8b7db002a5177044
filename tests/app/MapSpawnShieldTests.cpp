#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "player/Player.h"
#include "player/PlayerRespawner.h"
#include "player/SpawnShieldTrigger.h"

namespace {

namespace fs = std::filesystem;

template <class T>
T* FindIn(engine::Engine& engine) {
    for (engine::GameObject* root : engine.ActiveScene()->RootObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

// On every map a player brought back above a spawn point keeps its shield while it stands there,
// and loses it on the way out of the spawn area, whichever spawn point it came back on.
TEST(MapSpawnShield, LastsUntilThePlayerWalksOutOfTheSpawnArea) {
    for (const char* map : {"2", "3", "4"}) {
        SCOPED_TRACE(std::string("map ") + map);
        HeadlessGame::Options options;
        options.DataDir = fs::temp_directory_path() / ("map-spawn-shield-" + std::to_string(::getpid()));
        HeadlessGame game(options);
        game.LoadScene(map);
        game.Step(10);
        Player* player = FindIn<Player>(game.GetEngine());
        const PlayerRespawner* respawner = FindIn<PlayerRespawner>(game.GetEngine());
        ASSERT_TRUE(player && respawner);
        engine::GameObject& body = *player->GetGameObject();
        for (const auto& point : respawner->_spawnPoints) {
            const engine::Vector3 spawn = point->Position();
            body.SetLayer(Player::SPAWN_SHIELD_LAYER);
            body.GetTransform()->SetPosition(spawn + engine::Vector3(0, PlayerRespawner::SPAWN_HEIGHT, 0));
            game.Step(60);
            EXPECT_EQ(body.Layer(), Player::SPAWN_SHIELD_LAYER) << "at the spawn point " << point->GetName();
            // Ten metres toward the middle of the map, a few centimetres a frame.
            const float toMiddle = spawn.z < 0 ? 1.0f : -1.0f;
            for (int step = 1; step <= 100 && body.Layer() == Player::SPAWN_SHIELD_LAYER; ++step) {
                body.GetTransform()->SetPosition(spawn + engine::Vector3(0, 1.0f, toMiddle * 0.1f * step));
                game.Step();
            }
            EXPECT_EQ(body.Layer(), SpawnShieldTrigger::FIGHTERS_LAYER)
                << "walking out from " << point->GetName();
        }
        game.Quit();
        fs::remove_all(options.DataDir);
    }
}

}  // namespace
