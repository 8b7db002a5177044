/*
 * Starts a headless game on the arena for each test, switches the bots off and looks up the
 * player's parts for the tests to work with. Tests set keys through Keys and let time pass with
 * Run, then read the parts, the game data or the captured log. The raw pointers belong to the game
 * and are valid only until TearDown destroys it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/input/ScriptedInput.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/AutomaticGunScriptVrek.h"
#include "player/FpsController.h"
#include "player/HandgunScriptVrek.h"
#include "player/Player.h"
#include "player/PlayerRespawner.h"

namespace player_testing {

// The arena with its player from the real template and no bots: the player alone, driven by
// scripted keys and mouse.
class PlayerArena : public ::testing::Test {
public:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // folders.
        data = std::filesystem::temp_directory_path() /
               ("player-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        HeadlessGame::Options options;
        options.Seed = 5;
        options.DataDir = data;
        game = std::make_unique<HeadlessGame>(options);
        game->LoadScene("scenes/arena.json");
        game->Step(3);
        for (const auto* team : {&Data().CommandosBots, &Data().EnemiesBots}) {
            // Switched off and not destroyed, so the team lists still refer to existing bots.
            for (const BotData& slot : *team) slot.Bot->GetGameObject()->SetActive(false);
        }
        engine::Engine& engine = game->GetEngine();
        controller = engine.FindObjectOfType<FPSControllerVrek::FpsController>();
        player = engine.FindObjectOfType<Player>();
        respawner = engine.FindObjectOfType<PlayerRespawner>();
        rifle = engine.FindObjectOfType<AutomaticGunScriptVrek>();
        // Comes before the lookups below, which go through player and controller.
        ASSERT_TRUE(controller && player && respawner && rifle);
        health = player->GetComponent<CharacterHealth>();
        handgun = controller->weapons[1]->GetComponent<HandgunScriptVrek>();
    }
    void TearDown() override {
        // The game goes first, so nothing of it still uses the folder when it is deleted.
        game.reset();
        std::filesystem::remove_all(data);
    }

    Veltrum::GameData& Data() { return *Veltrum::Bootstrap::Instance()->GetGameData(); }
    Veltrum::GameStateID State() { return Veltrum::Bootstrap::Instance()->GetCurrentGamestateID(); }
    engine::ScriptedInput& Keys() { return game->Input(); }
    // Rounds to the nearest frame: 0.1 seconds at 1/60 may compute as 5.999 frames, which a bare
    // cast would cut to 5.
    int Frames(float seconds) const { return static_cast<int>(seconds / game->FrameTime() + 0.5f); }
    void Run(float seconds) { game->Step(Frames(seconds)); }
    // Lets the body settle on the ground.
    void Land() { Run(1.0f); }

    // Declared before the game, so it is already capturing while the scene loads.
    engine::LogCapture logs;
    std::filesystem::path data;
    std::unique_ptr<HeadlessGame> game;
    FPSControllerVrek::FpsController* controller = nullptr;
    Player* player = nullptr;
    PlayerRespawner* respawner = nullptr;
    AutomaticGunScriptVrek* rifle = nullptr;
    HandgunScriptVrek* handgun = nullptr;
    CharacterHealth* health = nullptr;
};

}  // namespace player_testing
