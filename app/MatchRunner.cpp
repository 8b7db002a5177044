// Runs a scene headless for a number of simulated seconds and prints one JSON summary.
// Usage: match-runner SCENE --seconds S --seed N [--data-dir D]
// SCENE is a build index or a content path (scenes/arena.json).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/FlowRun.h"
#include "app/HeadlessGame.h"
#include "app/MatchObserver.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

struct Arguments {
    std::string scene;
    double seconds = 120.0;
    uint64_t seed = 1;
    std::string dataDir;
    // Whole-flow mode: boot, menu, map, result screens.
    int map = 0;
    int matches = 1;
    std::optional<int> matchTime;
    bool viaMenu = false;
};

Arguments Parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--seconds") {
            arguments.seconds = std::stod(value());
        } else if (argument == "--seed") {
            arguments.seed = std::stoull(value());
        } else if (argument == "--map") {
            arguments.map = std::stoi(value());
        } else if (argument == "--matches") {
            arguments.matches = std::stoi(value());
        } else if (argument == "--match-time") {
            arguments.matchTime = std::stoi(value());
        } else if (argument == "--via-menu") {
            arguments.viaMenu = true;
        } else if (argument == "--data-dir") {
            arguments.dataDir = value();
        } else if (arguments.scene.empty() && !argument.starts_with("--")) {
            arguments.scene = argument;
        } else {
            throw std::invalid_argument("unknown argument " + argument);
        }
    }
    if (arguments.scene.empty()) throw std::invalid_argument("no scene given");
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    try {
        arguments = Parse(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\nusage: match-runner SCENE --seconds S --seed N [--data-dir D]\n";
        return 2;
    }
    if (arguments.map != 0) {
        FlowRunOptions flow;
        flow.Flow.Map = arguments.map;
        flow.Flow.Matches = arguments.matches;
        flow.Flow.MatchTime = arguments.matchTime;
        flow.Flow.ViaMenu = arguments.viaMenu;
        flow.Seed = arguments.seed;
        flow.DataDir = arguments.dataDir;
        return RunMatchFlow(flow, std::cout, std::cerr);
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::ResetCounts();
    HeadlessGame::Options options;
    options.Seed = arguments.seed;
    options.DataDir = arguments.dataDir;
    HeadlessGame game(options);
    game.LoadScene(arguments.scene);
    MatchObserver observer;
    const auto frames = static_cast<int64_t>(std::ceil(arguments.seconds / game.FrameTime() - 1e-4));
    const auto started = std::chrono::steady_clock::now();
    for (int64_t frame = 0; frame < frames; ++frame) {
        game.Step();
        observer.Observe();
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    engine::Json summary;
    summary["scene"] = arguments.scene;
    summary["seed"] = arguments.seed;
    summary["simulatedSeconds"] = game.SimulatedSeconds();
    summary["wallSeconds"] = wall.count();
    summary["commandosKills"] = observer.CommandosKills();
    summary["enemiesKills"] = observer.EnemiesKills();
    summary["deaths"] = observer.Deaths();
    summary["respawns"] = observer.Respawns();
    game.Quit();
    summary["warnings"] = engine::Log::Count(engine::LogLevel::Warning);
    summary["errors"] = engine::Log::Count(engine::LogLevel::Error);
    std::cout << summary.dump() << std::endl;
    return 0;
}
