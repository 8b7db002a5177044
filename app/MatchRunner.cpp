// Runs a scene headless for a number of simulated seconds and prints one JSON summary.
// Usage: match-runner SCENE --seconds S --seed N [--data-dir D] [--autopilot | --no-autopilot]
// The autopilot plays the player when the scene has one (on by default).
// SCENE is a build index or a content path (scenes/arena.json).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/HeadlessGame.h"
#include "app/MatchObserver.h"
#include "app/PlayerObserver.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/AutopilotInput.h"
#include "player/PlayerAutopilot.h"

namespace {

struct Arguments {
    std::string scene;
    double seconds = 120.0;
    uint64_t seed = 1;
    std::string dataDir;
    bool autopilot = true;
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
        } else if (argument == "--data-dir") {
            arguments.dataDir = value();
        } else if (argument == "--autopilot" || argument == "--no-autopilot") {
            arguments.autopilot = argument == "--autopilot";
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
        std::cerr << error.what()
                  << "\nusage: match-runner SCENE --seconds S --seed N [--data-dir D] [--autopilot | "
                     "--no-autopilot]\n";
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::ResetCounts();
    HeadlessGame::Options options;
    options.Seed = arguments.seed;
    options.DataDir = arguments.dataDir;
    options.Autopilot = true;
    HeadlessGame game(options);
    game.LoadScene(arguments.scene);
    MatchObserver observer;
    const auto frames = static_cast<int64_t>(std::ceil(arguments.seconds / game.FrameTime() - 1e-4));
    const auto started = std::chrono::steady_clock::now();
    PlayerObserver player;
    bool hasPlayer = false;
    for (int64_t frame = 0; frame < frames; ++frame) {
        game.Step();
        if (frame == 0) {
            hasPlayer = player.Attach();
            if (hasPlayer && arguments.autopilot)
                game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
        }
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
    if (hasPlayer) {
        summary["player"] = {{"autopilot", arguments.autopilot}, {"kills", player.Kills()},
                             {"deaths", player.Deaths()},        {"respawns", player.Respawns()},
                             {"shots", player.Shots()},          {"hits", player.Hits()},
                             {"grenades", player.Grenades()}};
    }
    game.Quit();
    summary["warnings"] = engine::Log::Count(engine::LogLevel::Warning);
    summary["errors"] = engine::Log::Count(engine::LogLevel::Error);
    std::cout << summary.dump() << std::endl;
    return 0;
}
