// Frames at 1280 x 720 in an offscreen window on this machine's GL: whole frames per second
// (waiting for the GPU), the renderer's own CPU time per frame and its draw calls, for the demo
// scene (also with a few hundred more objects) and for the combat arena while the bots fight
// (its frames include the fight's simulation), and for each map at full and three-quarter render
// scale with both sides fighting; and how long each map takes to load, navigation mesh included.
// Besides the wall-clock rate (which on a shared machine says more about the other jobs), each
// frame's processor time on the game thread and on the rasteriser's workers gives the rate an
// unloaded machine would reach. Run by hand, with the rasteriser's threads as on a phone:
//   LP_NUM_THREADS=4 build/bin/bench_render --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ContentTypes.h"
#include "app/FlowPlayer.h"
#include "app/HeadlessGame.h"
#include "app/SimulationModules.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticShadows.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/window/WindowApplication.h"
#include "framework/Bootstrap.h"
#include "framework/BotData.h"
#include "framework/GameData.h"
#include "match/MenuUIScreen.h"

namespace {

using namespace engine;

// Crates in a grid behind the demo's wall, in eight materials and three shapes.
void AddCrowd(int count) {
    const char* materials[] = {"concrete", "metal",   "wood",      "bricks",
                               "#c03030",  "#3060c0", "commandos", "enemy"};
    const char* meshes[] = {"cube", "sphere", "capsule"};
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("Crowd " + std::to_string(i));
        object->GetTransform()->SetPosition(
            {static_cast<float>(i % 20) * 1.2f - 12.0f, 0.5f, 10.0f + static_cast<float>(i / 20) * 1.2f});
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->MeshAsset = Mesh::Primitive(meshes[i % 3]);
        renderer->MaterialAsset = Material::Named(materials[i % 8]);
    }
}

double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The rasteriser's worker threads (LP_NUM_THREADS of them, or one per core).
double RasterThreads() {
    const char* wanted = std::getenv("LP_NUM_THREADS");
    const int threads = wanted ? std::atoi(wanted) : 0;
    return threads > 0 ? threads : static_cast<double>(std::thread::hardware_concurrency());
}

int FightersInPlay() {
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    int count = 0;
    for (const auto* side : {&game.CommandosBots, &game.EnemiesBots}) {
        for (const BotData& slot : *side) count += slot.Bot ? 1 : 0;
    }
    return count;
}

// With RENDER_BENCH_PICTURES=DIR, one more frame after the measured ones goes to DIR as a picture
// named after the benchmark, to look at what was measured.
void WritePicture(const std::string& name, WindowApplication& application) {
    const char* folder = std::getenv("RENDER_BENCH_PICTURES");
    if (!folder || !*folder) return;
    application.GetRenderer().Settings().KeepFrame = true;
    application.Frame(1.0f / 60.0f);
    std::filesystem::create_directories(folder);
    application.GetRenderer().Screenshot().WritePng(
        (std::filesystem::path(folder) / (name + ".png")).string());
}

void Measure(benchmark::State& state, WindowApplication& application, const std::string& picture) {
    // Long enough for the rasteriser to have built its shader variants for what the scene shows,
    // and for the kept shadow depth to have taken in what stands still.
    for (int i = 0; i < 60 + StaticShadows::SETTLE_FRAMES; ++i) application.Frame(1.0f / 60.0f);
    std::vector<double> rendererFrames;
    double rendererMs = 0.0;
    double frameMs = 0.0;
    double processMs = 0.0;
    for (auto _ : state) {
        const double started = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double processStarted = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        application.Frame(1.0f / 60.0f);
        frameMs += CpuMs(CLOCK_THREAD_CPUTIME_ID) - started;
        glFinish();
        processMs += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStarted;
        rendererMs += application.GetRenderer().Stats().CpuMilliseconds;
        rendererFrames.push_back(application.GetRenderer().Stats().CpuMilliseconds);
    }
    const auto frames = static_cast<double>(state.iterations());
    const RenderStats& stats = application.GetRenderer().Stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["renderer_cpu_ms"] = rendererMs / frames;
    // The typical frame, without the few that build a new shader variant for an effect seen first.
    std::nth_element(rendererFrames.begin(), rendererFrames.begin() + rendererFrames.size() / 2,
                     rendererFrames.end());
    state.counters["renderer_cpu_median_ms"] =
        rendererFrames.empty() ? 0.0 : rendererFrames[rendererFrames.size() / 2];
    // The frame's own thread less the renderer: the simulation, with event pumping and the swap.
    state.counters["sim_cpu_ms"] = (frameMs - rendererMs) / frames;
    // On a shared machine the wall clock says more about the other jobs than about the frame, while
    // the processor time each frame takes stays put. The rasteriser's workers share the frame's
    // pixels, so with cores to spare a frame takes the game thread's time or the workers' share,
    // whichever is longer: the frame rate an unloaded machine would reach.
    const double workersMs = std::max(0.0, processMs - frameMs) / frames;
    state.counters["raster_cpu_ms"] = workersMs;
    state.counters["unloaded_fps"] = 1000.0 / std::max(frameMs / frames, workersMs / RasterThreads());
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["meshes"] = stats.MeshesDrawn;
    state.counters["triangles"] = stats.Triangles;
    state.counters["casters_drawn"] = stats.CastersDrawn;
    state.counters["casters_kept"] = stats.CastersKept;
    WritePicture(picture, application);
}

// Every run starts the match from the same seed, so each run (and each build) measures the same
// scene: the benchmark library's sizing runs would otherwise leave the shared stream elsewhere.
constexpr uint64_t SCENE_SEED = 15;
// A set count of frames rather than a time, so every run ends on the same frame of the same fight.
constexpr int MEASURED_FRAMES = 300;

WindowOptions Offscreen() {
    Random::Shared().Seed(SCENE_SEED);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    ContentFolder::Set(PROJECT_SOURCE "/content");
    RegisterContentTypes(Registry::Instance());
    WindowOptions options;
    options.VSync = false;
    return options;
}

// The one camera of the frame, looking at `target`: the player's own is switched off, so a frame
// costs what a game frame does.
void Overview(const Vector3& position, const Vector3& target) {
    for (Camera* camera : Camera::AllByDepth()) camera->SetEnabled(false);
    GameObject* eye = GameObject::Create("Overview");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition(position);
    eye->GetTransform()->LookAt(target);
    eye->AddComponent<Camera>();
}

void RenderDemoScene(benchmark::State& state) {
    const WindowOptions options = Offscreen();
    Engine engine;
    ProjectLoader::Load(engine);
    auto manager = std::make_unique<SceneManager>(engine);
    manager->LoadScene("scenes/render_test.json");
    engine.AddModule(std::move(manager));
    WindowApplication application(engine, options);
    application.Frame(1.0f / 60.0f);
    AddCrowd(static_cast<int>(state.range(0)));
    Measure(state, application, "demo-" + std::to_string(state.range(0)));
}

void RenderCombatArena(benchmark::State& state) {
    const WindowOptions options = Offscreen();
    Engine engine;
    ProjectLoader::Load(engine);
    AddSimulationModules(engine, true).LoadScene("scenes/arena.json");
    WindowApplication application(engine, options);
    application.Frame(1.0f / 60.0f);
    Overview({0.0f, 14.0f, -22.0f}, {0.0f, 0.0f, 0.0f});
    Measure(state, application, "arena");
}

// A map of the build list (index 2 to 4) as the game plays it (after the boot scene, with both
// sides' bots spawned, entered through the menu's button), seen from above its middle, at a render scale in
// percent.
void RenderMap(benchmark::State& state) {
    const WindowOptions options = Offscreen();
    Engine engine;
    ProjectLoader::Load(engine);
    SceneManager& scenes = AddSimulationModules(engine, true);
    scenes.LoadScene(0);
    WindowApplication application(engine, options);
    application.GetRenderer().Settings().RenderScale = static_cast<float>(state.range(1)) / 100.0f;
    for (int frame = 0; frame < 120 && !FlowPlayer::MenuReady(); ++frame) application.Frame(1.0f / 60.0f);
    engine::Button* button =
        FlowPlayer::Menu() ? FlowPlayer::Menu()->MapButton(static_cast<int>(state.range(0))) : nullptr;
    if (!button) {
        state.SkipWithError("the menu offers no button for this map");
        return;
    }
    button->OnClick.Invoke();
    for (int frame = 0;
         frame < 900 && (FlowPlayer::State() != Veltrum::GameStateID::Game || FightersInPlay() < 10);
         ++frame) {
        application.Frame(1.0f / 60.0f);
    }
    Overview({0.0f, 6.0f, -26.0f}, {0.0f, 1.0f, 0.0f});
    Measure(state, application,
            "map" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)));
    state.counters["fighters"] = FightersInPlay();
}

// Loading a map from its file until its first frame has run (objects, physics and navigation
// mesh), after the boot scene as in the game.
void LoadMap(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame::Options options;
        options.ContentDir = PROJECT_SOURCE "/content";
        options.DataDir = std::filesystem::temp_directory_path() / "render-bench-data";
        auto game = std::make_unique<HeadlessGame>(options);
        game->LoadScene("0");
        game->Step(2);
        state.ResumeTiming();
        game->LoadScene(std::to_string(state.range(0)));
        game->Step();
        state.PauseTiming();
        game->Quit();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RenderMap)
    ->ArgsProduct({{2, 3, 4}, {100, 75}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(MEASURED_FRAMES);
BENCHMARK(LoadMap)->DenseRange(2, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderCombatArena)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(MEASURED_FRAMES);
BENCHMARK(RenderDemoScene)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
