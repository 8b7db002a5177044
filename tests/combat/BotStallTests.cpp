#include <gtest/gtest.h>

#include <filesystem>

#include "app/BotStallWatch.h"
#include "app/HeadlessGame.h"

namespace {

// The arena over a few seeds: no bot holding a living target in its sight goes 5 s without a
// shot, however the crowd keeps it from its side-step point or its walk would turn it. The full
// measure over twenty 300-second matches is bench_bot_stalls.
TEST(BotStalls, NoBotWithATargetInSightWaitsFiveSecondsToFire) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("stall-test-" + std::to_string(::getpid()));
    for (const uint64_t seed : {1u, 4u, 16u, 20u}) {
        HeadlessGame::Options options;
        options.Seed = seed;
        options.DataDir = dataDir;
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        BotStallWatch watch;
        for (int frame = 0; frame < 150 * 60; ++frame) {
            game.Step();
            watch.Observe();
        }
        const BotStallWatch::Wait& longest = watch.Longest();
        EXPECT_LT(longest.Seconds, 5.0)
            << "seed " << seed << ": " << (longest.IsCommandos ? "commando " : "enemy ") << longest.Id
            << " at " << longest.At << " s";
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
