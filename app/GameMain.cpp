// The game: starts at build index 0 (the framework), opens the menu and plays matches in a window.
// With --demo it plays one whole match by itself instead (the menu's map button pressed through
// the event system, the match to its result), writes a picture of the menu, the match and the
// result screen (the menu, the pause panel and the result also as a game controller shows them),
// and prints the match's JSON summary; SDL_VIDEODRIVER=offscreen runs it without a display.
// --record FILE records the session (match-runner --replay FILE plays it headless); --replay FILE
// plays a recording in the window, with a free camera, and prints its summary.
// With --watch, content files saved while it runs are applied at the next frame (see
// GameContentReload).

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/BalanceSettings.h"
#include "app/ContentTypes.h"
#include "app/FlowPlayer.h"
#include "app/FreeFlyCamera.h"
#include "app/GameContentReload.h"
#include "app/MatchFlow.h"
#include "app/ReplayInput.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayRun.h"
#include "app/ReplaySession.h"
#include "app/SessionSummary.h"
#include "app/SimulationModules.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/input/AutopilotInput.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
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
#include "ui/RenderScaleSetting.h"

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
    std::string record;
    std::string replay;
    bool fast = false;
};

// Balance overrides the run starts with (a recording keeps them for its replay).
std::vector<std::string> BalanceOverrides(const Options& options) {
    if (!options.matchTime) return {};
    return {"MatchTime=" + std::to_string(*options.matchTime)};
}

int Play(engine::Engine& engine, engine::WindowApplication& application, const Options& options) {
    // Boot runs its framework in the first frame; the input mode is set before any match.
    application.Frame(1.0f / 60.0f);
    ApplyInputMode(options.touch);
    // The player's render scale from the first drawn frame of the menu on, and whenever it is set.
    RenderScaleSetting::Attach(&application.GetRenderer().Settings());
    struct Detach {
        ~Detach() { RenderScaleSetting::Attach(nullptr); }
    } detach;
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
    // The same screen worked with a game controller: plugged in, it shows the UI selection.
    const auto padPicture = [&](const std::string& name) {
        input.PlugInPad();
        for (int frame = 0; frame < 20; ++frame) application.Frame(1.0f / 60.0f);
        write(name + "-pad");
        input.UnplugPad();
        application.Frame(1.0f / 60.0f);
    };
    const auto picture = [&](std::string_view moment) {
        write(std::string(moment));
        if (moment == "menu" || moment == "result") padPicture(std::string(moment));
        if (moment != "match") return;
        // The pause panel over the match, opened and closed with Esc as a player would.
        for (const bool open : {true, false}) {
            input.PressKey(engine::KeyCode::Escape);
            application.Frame(1.0f / 60.0f);
            input.ReleaseKey(engine::KeyCode::Escape);
            application.Frame(1.0f / 60.0f);
            if (open) {
                write("pause");
                padPicture("pause");
            }
        }
    };
    const bool played =
        flow.Run([](const engine::Json& summary) { std::cout << summary.dump(2) << "\n"; }, picture);
    engine.SendApplicationQuit();
    if (!played) throw std::runtime_error(flow.Problem());
    return 0;
}

// Whatever ends the session, the recording gets its end with the session's summary.
void FinishRecording(ReplayRecorder* recorder, SessionSummary* session) {
    if (recorder) recorder->Finish(session->Finish());
}

// The recorded session in the window, paced as it was recorded unless `fast`; a free camera
// (right button and W/A/S/D, on the person's own input) looks around while the recording plays.
int PlayReplay(engine::Engine& engine, engine::WindowApplication& application, const Replay& replay,
               const Options& options) {
    application.Input().SetPausesApplication(false);
    engine::Registry::Instance().Component<FreeFlyCamera>("FreeFlyCamera");
    const engine::InputSystem& own = engine::InputSystem::Current();
    ReplayInput& input = ReplayInput::Install(engine, replay);
    auto summary = std::make_unique<SessionSummary>();
    SessionSummary& session = *summary;
    engine.AddModule(std::move(summary));
    uint64_t last = SDL_GetPerformanceCounter();
    double owed = 0.0;
    while (!input.Done() && !engine.QuitRequested()) {
        input.BeforeFrame();
        const float step = input.NextStep();
        application.Frame(step);
        if (input.FramesPlayed() == 1) {
            ApplyInputMode(replay.Header.Touch);
            engine::GameObject* viewer = engine::GameObject::Create("Replay Camera");
            engine::GameObject::DontDestroyOnLoad(viewer);
            viewer->AddComponent<engine::Camera>()->Depth = 100.0f;
            FreeFlyCamera* camera = viewer->AddComponent<FreeFlyCamera>();
            camera->ReadInputFrom(&own);
            camera->Noclip = true;
        }
        if (options.fast) continue;
        const uint64_t now = SDL_GetPerformanceCounter();
        owed += step - static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        if (owed > 0.001) SDL_Delay(static_cast<Uint32>(owed * 1000.0));
    }
    const bool complete = input.Done();
    engine.SendApplicationQuit();
    const engine::Json result = session.Finish();
    std::cout << result.dump() << std::endl;
    if (!complete) return 0;
    if (const std::optional<std::string> problem = CompareWithRecording(replay, result))
        throw std::runtime_error(options.replay + ": " + *problem);
    return 0;
}

int Run(const Options& options) {
    std::optional<Replay> replay;
    std::optional<ReplayDataFolder> replayData;
    if (!options.replay.empty()) {
        replay = ReadReplay(options.replay);
        CheckReplayFits(*replay, options.replay, options.content);
        ApplyBalanceSettings(replay->Header.Balance);
        replayData.emplace(options.dataDir);
        RestoreStoredRecords(replay->Header);
    } else {
        ApplyBalanceSettings(BalanceOverrides(options));
    }
    const uint64_t seed = replay ? replay->Header.Seed : options.seed;
    engine::Random::Shared().Seed(seed);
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
    const bool autoCloseAdverts = replay ? replay->Header.AutoCloseAdverts : options.demo;
    engine::SceneManager& scenes = AddSimulationModules(engine, autoCloseAdverts);
    std::optional<GameContentReload> reload;
    if (options.watch) reload.emplace(scenes);
    engine::Vibration vibration(!options.demo && !replay);
    Vibrations::SetService(&vibration);
    engine::WindowOptions window;
    window.Width = options.width;
    window.Height = options.height;
    if (replay && !replay->Frames.empty() && replay->Frames.front().ScreenSize) {
        window.Width = replay->Frames.front().ScreenSize->first;
        window.Height = replay->Frames.front().ScreenSize->second;
    }
    window.VSync = !options.demo && !replay;
    engine::WindowApplication application(engine, window);
    if (replay) {
        const int result = PlayReplay(engine, application, *replay, options);
        Vibrations::SetService(nullptr);
        return result;
    }
    ReplayRecorder* recorder = nullptr;
    SessionSummary* session = nullptr;
    if (!options.record.empty()) {
        const ReplayHeader header = RecordingHeader(options.seed, options.content, autoCloseAdverts,
                                                    options.touch, BalanceOverrides(options));
        recorder = &ReplayRecorder::Install(engine, options.record, header);
        auto summary = std::make_unique<SessionSummary>();
        session = summary.get();
        engine.AddModule(std::move(summary));
    }
    int result = 0;
    try {
        result = Play(engine, application, options);
    } catch (...) {
        FinishRecording(recorder, session);
        throw;
    }
    FinishRecording(recorder, session);
    if (recorder)
        std::cerr << "skirmish: recorded " << recorder->Frames() << " frames to " << options.record << "\n";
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
    app.add_option("--seed", options.seed, "Seed of the random source")
        ->check(CLI::Validator(CheckNonNegativeInteger, "SEED"));
    CLI::Option* watch =
        app.add_flag("--watch", options.watch, "Apply content files saved while the game runs");
    app.add_option("--pictures", options.pictures, "Folder for the demo's pictures")->needs(demo);
    CLI::Option* record =
        app.add_option("--record", options.record, "Record the session into this replay file");
    CLI::Option* replay = app.add_option("--replay", options.replay,
                                         "Play a recorded session in the window, with a free camera")
                              ->excludes(record)
                              ->excludes(demo);
    // A recording holds the content it began with; content changed meanwhile would not replay.
    watch->excludes(record)->excludes(replay);
    app.add_flag("--fast", options.fast, "Play the replay as fast as it draws instead of at its pace")
        ->needs(replay);
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    try {
        options.content = commandLine.ContentFolder();
        return Run(options);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
}
