// Per-frame cost of the presentation modules, headless: run by hand from the build's bin folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

// 100 rifles, each with arms and a magazine the controller moves, spread over its states.
void HundredAnimators(benchmark::State& state) {
    engine::Engine world;
    engine::RegisterAudioComponents(engine::Registry::Instance());
    const auto controller =
        engine::AnimatorController::Load(std::string(PROJECT_SOURCE) + "/content/animators/rifle.json");
    const char* states[] = {"Idle", "Walk", "Run", "Aim", "Reload Ammo Left"};
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* rifle = engine::GameObject::Create("Rifle");
        engine::GameObject* arms = engine::GameObject::Create("Arms", rifle->GetTransform());
        engine::GameObject::Create("Magazine", arms->GetTransform());
        // The controller's states play sounds through the rifle's own source, as in the game.
        rifle->AddComponent<engine::AudioSource>();
        auto* animator = rifle->AddComponent<engine::Animator>();
        animator->Controller = controller;
        animator->Play(states[i % 5], 0, static_cast<float>(i) / 100.0f);
        animator->SetBool(i % 2 ? "Walk" : "Aim", true);
    }
    engine::AnimationSystem system;
    for (auto _ : state) system.Advance(FrameTime);
    state.counters["animators"] = engine::AnimationSystem::ActiveCount();
}
BENCHMARK(HundredAnimators)->Unit(benchmark::kMicrosecond);

// 32 looping sources at different pitches, mixed in memory as a headless run does.
void ThirtyTwoSourcesNullMix(benchmark::State& state) {
    engine::Engine world;
    const char* clips[] = {"rifle_shot", "footstep", "explosion", "impact_metal"};
    std::shared_ptr<const engine::AudioClip> loaded[4];
    for (int i = 0; i < 4; ++i) loaded[i] = engine::AudioClip::Synthesize(clips[i]);
    for (int i = 0; i < 32; ++i) {
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->Clip = loaded[i % 4];
        source->Loop = true;
        source->Pitch = 0.8f + 0.02f * static_cast<float>(i);
        source->SpatialBlend = i % 2 ? 1.0f : 0.0f;
        source->Play();
    }
    const auto system = engine::AudioSystem::CreateNull();
    for (auto _ : state) system->Advance(FrameTime);
}
BENCHMARK(ThirtyTwoSourcesNullMix)->Unit(benchmark::kMicrosecond);

}  // namespace
