// Runs a scene headless for a number of simulated seconds and prints one JSON summary.
// Usage: match-runner SCENE [--seconds S] [--seed N] [--data-dir D] [--content DIR] [--no-autopilot]
//        [--cache-dir D | --no-cache]
//        match-runner 0 --map 2|3|4 [--matches N] [--match-time T] [--via-menu] [--seed N] ...
// With --map it plays whole matches from the boot scene: the menu's map button, each match to
// its result, the result screen's play-again button (the menu's with --via-menu), one JSON
// summary per match; it fails when a match could not be played.
// Either form takes --set Member=value[,value] (repeatable) to override a balance member.
// Every summary carries "botIdle": the longest time a living bot went without moving a metre or
// firing, and how many such spells passed 20 seconds.
// With --map, --record FILE records the session; match-runner --replay FILE plays a recorded
// session (from the window or from --record) again and prints its summary, and fails when the
// replay goes otherwise than the recording.
// SCENE is a build index, a content path (scenes/arena.json), or a file path inside the content
// folder (content/scenes/arena.json, or absolute). Any error logged while the scene loads, and
// any input that cannot be used, ends the run with one line on stderr and exit code 1.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/BalanceSettings.h"
#include "app/BotIdleWatch.h"
#include "app/FlowRun.h"
#include "app/HeadlessGame.h"
#include "app/MatchObserver.h"
#include "app/PlayerObserver.h"
#include "app/ReplayRun.h"
#include "app/SimulationModules.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/AutopilotInput.h"
#include "engine/platform/DataFolder.h"
#include "player/PlayerAutopilot.h"

namespace {

// Longer runs would not end in any useful time, and their frame count would not fit the counter.
constexpr double MAX_SECONDS = 1e6;

std::string CheckSeconds(const std::string& text) {
    if (std::string problem = CheckFinitePositive(text); !problem.empty()) return problem;
    if (std::stod(text) > MAX_SECONDS) return "'" + text + "' is more than 1000000 seconds";
    return {};
}

struct Arguments {
    std::string scene;
    double seconds = 120.0;
    uint64_t seed = 1;
    std::string dataDir;
    bool autopilot = true;
    std::vector<std::string> balance;
    // Whole matches through the menu.
    int map = 0;
    int matches = 1;
    std::optional<int> matchTime;
    bool viaMenu = false;
    std::string record;
    std::string replay;
    std::string cacheDir;
    bool noCache = false;
};

// Navigation meshes built by earlier runs of a level are taken from there instead of built again.
std::filesystem::path NavMeshCacheDir(const Arguments& arguments) {
    if (arguments.noCache) return {};
    if (!arguments.cacheDir.empty()) return std::filesystem::path(arguments.cacheDir);
    const std::filesystem::path user = UserCacheFolder();
    return user.empty() ? user : user / "navmesh";
}

void AddOptions(CLI::App& app, Arguments& arguments) {
    app.add_option("scene", arguments.scene, "Build index, content path or file path of the scene");
    app.add_option("--seconds", arguments.seconds, "Simulated seconds to run (at most 1000000)")
        ->check(CLI::Validator(CheckSeconds, "SECONDS"));
    app.add_option("--seed", arguments.seed, "Seed of the random source")
        ->check(CLI::Validator(CheckNonNegativeInteger, "SEED"));
    app.add_option("--data-dir", arguments.dataDir,
                   "Folder for player data (default: the user's data folder)");
    app.add_flag("--autopilot,!--no-autopilot", arguments.autopilot,
                 "Let the autopilot play the player when the scene has one (default: on)");
    app.add_option("--set", arguments.balance,
                   "Override a member of the balance record, e.g. MatchTime=60 or "
                   "EnemyMachineGunSprintForPlayer=1.5,3 (repeatable)")
        ->allow_extra_args(false);
    CLI::Option* map =
        app.add_option("--map", arguments.map, "Play whole matches on this map (2, 3 or 4) from scene 0")
            ->check(CLI::Range(2, 4));
    app.add_option("--matches", arguments.matches, "Matches to play with --map")
        ->check(CLI::Range(1, 10000))
        ->needs(map);
    app.add_option("--match-time", arguments.matchTime,
                   "Seconds a match lasts in this run (default: the balance record's)")
        ->check(CLI::Range(1, 3600))
        ->needs(map);
    app.add_flag("--via-menu", arguments.viaMenu,
                 "Between matches go back through the menu instead of playing again")
        ->needs(map);
    CLI::Option* noCache =
        app.add_flag("--no-cache", arguments.noCache, "Build every navigation mesh anew and keep none");
    app.add_option("--cache-dir", arguments.cacheDir,
                   "Folder for navigation meshes kept between runs (default: the user's cache folder)")
        ->excludes(noCache);
    app.add_option("--record", arguments.record, "Record the session into this replay file")->needs(map);
    app.add_option("--replay", arguments.replay,
                   "Play a recorded session headless and print its summary; fails when it goes otherwise")
        ->excludes(map);
}

int RunRecorded(const ToolCommandLine& commandLine, const Arguments& arguments) {
    if (!arguments.scene.empty())
        return commandLine.Fail("--replay plays the recorded session: give no scene, not " + arguments.scene);
    ReplayRunOptions replay;
    replay.File = arguments.replay;
    replay.ContentDir = commandLine.ContentFolder();
    replay.DataDir = arguments.dataDir;
    if (const std::optional<std::string> problem = RunReplay(replay, std::cout))
        return commandLine.Fail(arguments.replay + ": " + *problem);
    return 0;
}

// Whole matches from the boot scene through the menu and the result screens.
int RunFlow(const ToolCommandLine& commandLine, const Arguments& arguments) {
    if (arguments.scene != "0")
        return commandLine.Fail("--map plays from the boot scene: give scene 0, not " + arguments.scene);
    FlowRunOptions flow;
    flow.Flow.Map = arguments.map;
    flow.Flow.Matches = arguments.matches;
    flow.Flow.MatchTime = arguments.matchTime;
    flow.Flow.ViaMenu = arguments.viaMenu;
    flow.Autopilot = arguments.autopilot;
    flow.Seed = arguments.seed;
    flow.ContentDir = commandLine.ContentFolder();
    flow.NavMeshCacheDir = NavMeshCacheDir(arguments);
    PrepareDataFolder(arguments.dataDir.empty() ? engine::DataFolder::Path()
                                                : std::filesystem::path(arguments.dataDir));
    flow.DataDir = arguments.dataDir;
    flow.Record = arguments.record;
    flow.Balance = arguments.balance;
    if (const std::optional<std::string> problem = RunMatchFlow(flow, std::cout))
        return commandLine.Fail(*problem);
    return 0;
}

// The run's own summary: the loaded scene must have come up without errors.
int Run(const ToolCommandLine& commandLine, const Arguments& arguments) {
    HeadlessGame::Options options;
    options.Seed = arguments.seed;
    options.ContentDir = commandLine.ContentFolder();
    PrepareDataFolder(arguments.dataDir.empty() ? engine::DataFolder::Path()
                                                : std::filesystem::path(arguments.dataDir));
    options.DataDir = arguments.dataDir;
    options.Autopilot = true;
    options.NavMeshCacheDir = NavMeshCacheDir(arguments);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::ResetCounts();
    HeadlessGame game(options);
    if (game.ProjectErrors() > 0)
        return commandLine.Fail(options.ContentDir.string() +
                                "/project.json: the project settings have errors");
    const std::string scene =
        ResolveScene(arguments.scene, options.ContentDir, game.GetEngine().Settings().Scenes);
    const auto started = std::chrono::steady_clock::now();
    game.LoadScene(scene);
    game.Step();
    if (const int errors = engine::Log::Count(engine::LogLevel::Error); errors > 0) {
        return commandLine.Fail("scene " + arguments.scene + ": " + std::to_string(errors) +
                                " error(s) logged while loading");
    }
    PlayerObserver player;
    const bool hasPlayer = player.Attach();
    if (hasPlayer && arguments.autopilot) game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
    MatchObserver observer;
    BotIdleWatch idle;
    observer.Observe();
    idle.Observe();
    const auto frames = static_cast<int64_t>(std::ceil(arguments.seconds / game.FrameTime() - 1e-4));
    for (int64_t frame = 1; frame < frames; ++frame) {
        game.Step();
        observer.Observe();
        idle.Observe();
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
    summary["botIdle"] = idle.Summary();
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

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("match-runner",
                                "Runs a scene headless and prints a JSON summary of the match.");
    Arguments arguments;
    AddOptions(commandLine.Options(), arguments);
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    try {
        if (!arguments.replay.empty()) return RunRecorded(commandLine, arguments);
        // A usage error, as the parser reports a missing argument.
        if (arguments.scene.empty()) {
            std::cerr << "match-runner: scene is required (a build index or a path), or --replay FILE\n";
            return 2;
        }
        // A recording starts with the match time in force, as its replay will.
        if (!arguments.record.empty() && arguments.matchTime)
            arguments.balance.push_back("MatchTime=" + std::to_string(*arguments.matchTime));
        ApplyBalanceSettings(arguments.balance);
        return arguments.map != 0 ? RunFlow(commandLine, arguments) : Run(commandLine, arguments);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
}
