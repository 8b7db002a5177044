// The game: starts at build index 0 (the framework), opens the menu and plays matches in a window.
// With --demo it plays one whole match by itself instead (the menu's map button pressed through
// the event system, the match to its result), writes a picture of the menu, the match and the
// result screen, and prints the match's JSON summary; SDL_VIDEODRIVER=offscreen runs it without a
// display. With --watch, content files saved while it runs are applied at the next frame (see
// GameContentReload).

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/ContentTypes.h"
#include "app/FlowPlayer.h"
#include "app/GameContentReload.h"
#include "app/MatchFlow.h"
#include "app/SimulationModules.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/input/AutopilotInput.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/WindowApplication.h"
#include "player/MobileInput.h"
#include "player/PlayerAutopilot.h"
#include "services/Vibrations.h"

namespace {

struct Options {
    std::filesystem::path content;
    std::string dataDir;
    int width = 1280;
    int height = 720;
    bool touch = false;
    bool demo = false;
    bool watch = false;
    int map = 2;
    std::optional<int> matchTime;
    uint64_t seed = 1;
    std::string pictures = "build";
};

// The input mode chosen once for the run: the stored value is flipped by the match system when
// the first match begins, so touch mode stores false.
void ChooseInputMode(bool touch) {
    if (MobileInput::Instance) MobileInput::Instance->IsMobile = !touch;
}

int Play(engine::Engine& engine, engine::WindowApplication& application, const Options& options) {
    // Boot runs its framework in the first frame; the input mode is set before any match.
    application.Frame(1.0f / 60.0f);
    ChooseInputMode(options.touch);
    if (!options.demo) {
        application.Run();
        return 0;
    }
    engine::AutopilotInput& autopilot = engine::AutopilotInput::Install(engine, options.seed);
    autopilot.SetPilot(std::make_unique<PlayerAutopilot>(options.touch));
    engine::ScriptedInput& input = autopilot.Hands();
    FlowPlayer player([&application] { application.Frame(1.0f / 60.0f); }, input, 1.0f / 60.0f);
    MatchFlow::Options flowOptions;
    flowOptions.Map = options.map;
    flowOptions.MatchTime = options.matchTime;
    MatchFlow flow(player, flowOptions);
    std::filesystem::create_directories(options.pictures);
    const auto write = [&](const std::string& name) {
        const std::filesystem::path path =
            std::filesystem::path(options.pictures) / ("play-" + name + ".png");
        application.GetRenderer().Screenshot().WritePng(path.string());
        std::cout << "skirmish: wrote " << path.string() << "\n";
    };
    const auto picture = [&](std::string_view moment) {
        write(std::string(moment));
        if (moment != "match") return;
        // The pause panel over the match, opened and closed with Esc as a player would.
        for (const bool open : {true, false}) {
            input.PressKey(engine::KeyCode::Escape);
            application.Frame(1.0f / 60.0f);
            input.ReleaseKey(engine::KeyCode::Escape);
            application.Frame(1.0f / 60.0f);
            if (open) write("pause");
        }
    };
    const bool played =
        flow.Run([](const engine::Json& summary) { std::cout << summary.dump(2) << "\n"; }, picture);
    engine.SendApplicationQuit();
    if (!played) throw std::runtime_error(flow.Problem());
    return 0;
}

int Run(const Options& options) {
    engine::Random::Shared().Seed(options.seed);
    engine::ContentFolder::Set(options.content);
    if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
    try {
        PrepareDataFolder(engine::DataFolder::Path());
    } catch (const ToolError& error) {
        // A player still gets a game: the stores fall back to memory and nothing is kept.
        std::cerr << "skirmish: " << error.what() << "; playing on defaults, nothing will be saved\n";
    }
    RegisterContentTypes(engine::Registry::Instance());
    engine::Engine engine;
    if (engine::ProjectLoader::Load(engine) > 0) {
        throw std::runtime_error((options.content / "project.json").string() + " has errors");
    }
    engine::SceneManager& scenes = AddSimulationModules(engine, options.demo);
    std::optional<GameContentReload> reload;
    if (options.watch) reload.emplace(scenes);
    engine::Vibration vibration(!options.demo);
    Vibrations::SetService(&vibration);
    engine::WindowOptions window;
    window.Width = options.width;
    window.Height = options.height;
    window.VSync = !options.demo;
    engine::WindowApplication application(engine, window);
    const int result = Play(engine, application, options);
    Vibrations::SetService(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("skirmish", "The game: the menu, three maps, matches against bots.");
    CLI::App& app = commandLine.Options();
    Options options;
    app.add_option("--data-dir", options.dataDir, "Folder for the stored player data and analytics events");
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(320, 8192));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 8192));
    app.add_flag("--touch", options.touch, "Touch mode: on-screen controls; the mouse acts as a finger");
    CLI::Option* demo =
        app.add_flag("--demo", options.demo, "Play one match by itself, write pictures, print its summary");
    app.add_option("--map", options.map, "The demo's map (build index 2, 3 or 4)")
        ->check(CLI::Range(2, 4))
        ->needs(demo);
    app.add_option("--match-time", options.matchTime, "Seconds the demo's match lasts")
        ->check(CLI::Range(1, 3600))
        ->needs(demo);
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_flag("--watch", options.watch, "Apply content files saved while the game runs");
    app.add_option("--pictures", options.pictures, "Folder for the demo's pictures")->needs(demo);
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    try {
        options.content = commandLine.ContentFolder();
        return Run(options);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
}
