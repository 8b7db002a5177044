// Twenty seeded 300-second arena matches, watched for bots that hold a living target in sight
// without firing. Reports the longest such wait and the bot-seconds spent in waits over 5 s.
// Run from the repository root.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/BotStallWatch.h"
#include "app/HeadlessGame.h"
#include "engine/core/Log.h"

namespace {

constexpr int SEEDS = 20;
// 300 s at 60 frames a second make 18000 steps per match.
constexpr int MATCH_FRAMES = 300 * 60;
constexpr double STALL_SECONDS = 5.0;

// Every seed gets its own game and its own watch, so no wait carries over from one match to the
// next. The longest wait is the maximum over all seeds, while the bot-seconds are their sum.
void BM_ArenaBotWaits(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    BotStallWatch::Wait worst;
    double overFive = 0.0;
    for (auto _ : state) {
        for (int seed = 1; seed <= SEEDS; ++seed) {
            HeadlessGame::Options options;
            options.Seed = static_cast<uint64_t>(seed);
            options.DataDir = std::filesystem::temp_directory_path() / "bot-stall-bench";
            std::filesystem::create_directories(options.DataDir);
            HeadlessGame game(options);
            game.LoadScene("scenes/arena.json");
            BotStallWatch watch;
            for (int frame = 0; frame < MATCH_FRAMES; ++frame) {
                game.Step();
                // Observed after every step, so the watch sees each frame of the match once.
                watch.Observe();
            }
            game.Quit();
            const BotStallWatch::Wait& longest = watch.Longest();
            std::printf("seed %2d: longest wait %5.2f s (%s %d at %.1f s), %.1f bot-s in waits over %.0f s\n",
                        seed, longest.Seconds, longest.IsCommandos ? "commando" : "enemy", longest.Id,
                        longest.At, watch.SecondsInWaitsOver(STALL_SECONDS), STALL_SECONDS);
            // The strict comparison keeps the earlier seed when two waits are equally long.
            if (longest.Seconds > worst.Seconds) worst = longest;
            overFive += watch.SecondsInWaitsOver(STALL_SECONDS);
        }
    }
    state.counters["longest_wait_s"] = worst.Seconds;
    state.counters["bot_s_in_waits_over_5s"] = overFive;
}
// Held to one iteration because overFive adds up across iterations: a second pass over the same
// seeds would count their waits again.
BENCHMARK(BM_ArenaBotWaits)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
