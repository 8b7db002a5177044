// Frames at 1280 x 720 in an offscreen window on this machine's GL: whole frames per second
// (waiting for the GPU), the renderer's own CPU time per frame and its draw calls, for the demo
// scene (also with a few hundred more objects) and for the combat arena while the bots fight
// (its frames include the fight's simulation), and for each map at full and three-quarter render
// scale; and how long each map takes to load, navigation mesh included. Run by hand:
//   build/bin/bench_render --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/ContentTypes.h"
#include "app/SimulationModules.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/WindowApplication.h"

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

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void Measure(benchmark::State& state, WindowApplication& application) {
    for (int i = 0; i < 10; ++i) application.Frame(1.0f / 60.0f);
    double rendererMs = 0.0;
    double frameMs = 0.0;
    for (auto _ : state) {
        const double started = ThreadCpuMs();
        application.Frame(1.0f / 60.0f);
        frameMs += ThreadCpuMs() - started;
        glFinish();
        rendererMs += application.GetRenderer().Stats().CpuMilliseconds;
    }
    const RenderStats& stats = application.GetRenderer().Stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["renderer_cpu_ms"] = rendererMs / static_cast<double>(state.iterations());
    // The frame's own thread less the renderer: the simulation, with event pumping and the swap.
    state.counters["sim_cpu_ms"] = (frameMs - rendererMs) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["meshes"] = stats.MeshesDrawn;
    state.counters["triangles"] = stats.Triangles;
}

WindowOptions Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    ContentFolder::Set(PROJECT_SOURCE "/content");
    RegisterContentTypes(Registry::Instance());
    WindowOptions options;
    options.VSync = false;
    return options;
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
    Measure(state, application);
}

void RenderCombatArena(benchmark::State& state) {
    const WindowOptions options = Offscreen();
    Engine engine;
    ProjectLoader::Load(engine);
    AddSimulationModules(engine, true).LoadScene("scenes/arena.json");
    WindowApplication application(engine, options);
    application.Frame(1.0f / 60.0f);
    GameObject* eye = GameObject::Create("Overview");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0.0f, 14.0f, -22.0f});
    eye->GetTransform()->LookAt({0.0f, 0.0f, 0.0f});
    eye->AddComponent<Camera>();
    Measure(state, application);
}
// A map of the build list (index 2 to 4) from above its commandos' spawn, looking across it, at
// a render scale in percent.
void RenderMap(benchmark::State& state) {
    const WindowOptions options = Offscreen();
    Engine engine;
    ProjectLoader::Load(engine);
    AddSimulationModules(engine, true).LoadScene(static_cast<int>(state.range(0)));
    WindowApplication application(engine, options);
    application.GetRenderer().Settings().RenderScale = static_cast<float>(state.range(1)) / 100.0f;
    application.Frame(1.0f / 60.0f);
    GameObject* eye = GameObject::Create("Overview");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0.0f, 6.0f, -26.0f});
    eye->GetTransform()->LookAt({0.0f, 1.0f, 0.0f});
    eye->AddComponent<Camera>();
    Measure(state, application);
}

// Loading a map from its file until its first frame has run: objects, physics and navigation mesh.
void LoadMap(benchmark::State& state) {
    ContentFolder::Set(PROJECT_SOURCE "/content");
    RegisterContentTypes(Registry::Instance());
    for (auto _ : state) {
        Engine engine;
        ProjectLoader::Load(engine);
        AddSimulationModules(engine, true).LoadScene(static_cast<int>(state.range(0)));
        engine.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(RenderMap)
    ->ArgsProduct({{2, 3, 4}, {100, 75}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(LoadMap)->DenseRange(2, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderCombatArena)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(RenderDemoScene)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
