// The player's share of a frame, and the arena with the player at play as fast as it runs.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/AutopilotInput.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/AutomaticGunScriptVrek.h"
#include "player/FpsController.h"
#include "player/HandgunScriptVrek.h"
#include "player/MobileInput.h"
#include "player/PlayerAutopilot.h"

namespace {

std::filesystem::path DataFolder() {
    return std::filesystem::temp_directory_path() / ("player-bench-" + std::to_string(::getpid()));
}

// One frame's work of the player's own parts: the input record, the controller's frame and
// physics step, the weapon in hand (its frame and its sway) and the one put away.
void BM_PlayerFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    HeadlessGame::Options options;
    options.DataDir = DataFolder();
    HeadlessGame game(options);
    game.LoadScene("scenes/arena.json");
    game.Step(3);
    Veltrum::GameData& data = *Veltrum::Bootstrap::Instance()->GetGameData();
    for (const auto* team : {&data.CommandosBots, &data.EnemiesBots}) {
        for (const BotData& slot : *team) slot.Bot->GetGameObject()->SetActive(false);
    }
    engine::Engine& engine = game.GetEngine();
    auto* controller = engine.FindObjectOfType<FPSControllerVrek::FpsController>();
    auto* rifle = engine.FindObjectOfType<AutomaticGunScriptVrek>();
    auto* handgun = controller->weapons[1]->GetComponent<HandgunScriptVrek>();
    MobileInput* input = MobileInput::Instance.Get();
    for (auto _ : state) {
        input->Update();
        controller->Update();
        controller->FixedUpdate();
        rifle->Update();
        rifle->LateUpdate();
        handgun->LateUpdate();
    }
    game.Quit();
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

// Two minutes of the arena with both teams and the autopilot playing the player.
void BM_ArenaWithPlayer(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    double speed = 0.0;
    for (auto _ : state) {
        HeadlessGame::Options options;
        options.DataDir = DataFolder();
        options.Autopilot = true;
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        game.Step();
        game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
        const int frames = static_cast<int>(120.0f / game.FrameTime());
        const auto started = std::chrono::steady_clock::now();
        game.Step(frames);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        speed = 120.0 / wall.count();
        game.Quit();
    }
    state.counters["times_real_time"] = speed;
    std::filesystem::remove_all(DataFolder());
}
BENCHMARK(BM_ArenaWithPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
