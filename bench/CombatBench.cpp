// The arena with 5 + 5 bots fighting headless: one frame mid-fight (bots, bullets, physics,
// navigation), and a whole 300-second match. Run from the repository root.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/HeadlessGame.h"
#include "engine/core/Log.h"

namespace {

HeadlessGame::Options Options() {
    HeadlessGame::Options options;
    options.Seed = 21;
    options.DataDir = std::filesystem::temp_directory_path() / "combat-bench";
    std::filesystem::create_directories(options.DataDir);
    return options;
}

void BM_ArenaFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    HeadlessGame game(Options());
    game.LoadScene("scenes/arena.json");
    game.Step(600);  // ten seconds in: both teams are engaged
    for (auto _ : state) game.Step();
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond);

void BM_ArenaMatch300Seconds(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        HeadlessGame game(Options());
        game.LoadScene("scenes/arena.json");
        game.Step(300 * 60);
        game.Quit();
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(300.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArenaMatch300Seconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
