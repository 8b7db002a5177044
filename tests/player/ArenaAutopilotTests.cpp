/*
 * Runs the headless game on the arena scene with a pilot producing the input, and judges the fight
 * by the counters of a PlayerObserver. One test plays in desktop mode, the other switches to touch
 * controls first. Both fix the seed and keep their data in a temporary folder of their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/HeadlessGame.h"
#include "app/PlayerObserver.h"
#include "engine/core/LogCapture.h"
#include "engine/input/AutopilotInput.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/MobileInput.h"
#include "player/PlayerAutopilot.h"

namespace {

// The arena with the player played by the autopilot, for two minutes of game time: the whole
// pipeline from pressed keys to bullets, kills, deaths and respawns.
TEST(ArenaAutopilot, ThePlayerFightsKillsDiesAndComesBack) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("player-arena-" + std::to_string(::getpid()));
    // Created before the game, so errors logged while the scene loads are caught too.
    engine::LogCapture logs;
    HeadlessGame::Options options;
    options.Seed = 1;
    options.DataDir = data;
    options.Autopilot = true;
    {
        // The inner block destroys the game before its data folder is removed.
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        game.Step();
        PlayerObserver player;
        ASSERT_TRUE(player.Attach()) << "the arena has a player";
        game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
        // Seconds become frames here: a frame time of 1/60 gives about 7200 steps.
        game.Step(static_cast<int>(120.0f / game.FrameTime()));
        EXPECT_GT(player.Shots(), 0);
        EXPECT_GT(player.Hits(), 0);
        EXPECT_GE(player.Kills(), 1);
        EXPECT_GE(player.Deaths(), 1);
        EXPECT_GE(player.Respawns(), 1);
        EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "")) << logs.Dump(engine::LogLevel::Error);
    }
    std::filesystem::remove_all(data);
}

// The same fight with the on-screen controls: the stick, a look finger and the buttons.
TEST(ArenaAutopilot, InTouchModeThePilotFightsWithItsFingers) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("player-touch-" + std::to_string(::getpid()));
    HeadlessGame::Options options;
    options.Seed = 2;
    options.DataDir = data;
    options.Autopilot = true;
    {
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        game.Step(3);
        ASSERT_TRUE(MobileInput::Instance);
        MobileInput::Instance->ChangeInputType();
        ASSERT_TRUE(MobileInput::Instance->IsMobile);
        PlayerObserver player;
        ASSERT_TRUE(player.Attach());
        // True selects the pilot that plays with fingers, so the mode is asserted first.
        game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>(true));
        float stick = 0.0f;
        // Stepped frame by frame to keep the stick's peak. A released stick reads 0 again, so the
        // value at the end alone would prove nothing.
        for (int frame = 0; frame < static_cast<int>(60.0f / game.FrameTime()); ++frame) {
            game.Step();
            stick = std::max(stick, MobileInput::Instance->StrafeAxis);
        }
        EXPECT_GT(player.Shots(), 0) << "the fire button was pressed";
        EXPECT_GT(player.Hits(), 0);
        EXPECT_GT(stick, 0.5f) << "the stick was pushed forward";
    }
    std::filesystem::remove_all(data);
}

}  // namespace
