#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/HeadlessGame.h"
#include "app/PlayerObserver.h"
#include "engine/core/LogCapture.h"
#include "engine/input/AutopilotInput.h"
#include "player/PlayerAutopilot.h"

namespace {

// The arena with the player played by the autopilot, for two minutes of game time: the whole
// pipeline from pressed keys to bullets, kills, deaths and respawns.
TEST(ArenaAutopilot, ThePlayerFightsKillsDiesAndComesBack) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("player-arena-" + std::to_string(::getpid()));
    engine::LogCapture logs;
    HeadlessGame::Options options;
    options.Seed = 1;
    options.DataDir = data;
    options.Autopilot = true;
    {
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        game.Step();
        PlayerObserver player;
        ASSERT_TRUE(player.Attach()) << "the arena has a player";
        game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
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

}  // namespace
