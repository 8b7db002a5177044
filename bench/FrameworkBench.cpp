// The state machine's per-frame forwarding: 50 systems in the current state, 5 of which implement
// OnUpdate. The other 45 must cost nothing.

#include <benchmark/benchmark.h>

#include "framework/Bootstrap.h"
#include "framework/FrameworkRegistration.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/GameSystemRegistration.h"

namespace {

using namespace Veltrum;

// The number only makes each instantiation a type of its own, so that 45 different systems can be
// registered and added from one definition.
template <int Kind>
class Quiet : public GameSystem {};

template <int Kind>
class Busy : public GameSystem {
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

class BenchPlayerDataInstaller : public Installer {
public:
    int Order() const override { return 2; }
    // Hands out the address of its own member, so this component has to live as long as anything
    // uses the injected data.
    void Process() override { Bootstrap::Instance()->itemsToInject.push_back({&data, false}); }
    PlayerData data;
};

template <template <int> class S, int... Kinds>
void AddSystems(engine::Registry& registry, engine::Transform* parent, std::integer_sequence<int, Kinds...>) {
    (RegisterGameSystem<S<Kinds>>(registry, "system"), ...);
    (engine::GameObject::Create("system", parent)->AddComponent<S<Kinds>>(), ...);
}

// The arguments only switch a group on or off; the sizes 5 and 45 are fixed in the sequences
// below.
void Build(int busy, int quiet) {
    engine::Registry& registry = engine::Registry::Instance();
    RegisterFrameworkComponents(registry);
    engine::GameObject* root = engine::GameObject::Create("Framework");
    // Kept inactive until the installers, the state and its systems are all in place, then
    // switched on as a whole at the end.
    root->SetActive(false);
    root->AddComponent<Bootstrap>();
    root->AddComponent<GameStateInstaller>();
    root->AddComponent<BenchPlayerDataInstaller>();
    auto* state =
        engine::GameObject::Create("Menu", root->GetTransform())->AddComponent<GameStateComponent>();
    if (busy) AddSystems<Busy>(registry, state->GetTransform(), std::make_integer_sequence<int, 5>{});
    if (quiet) AddSystems<Quiet>(registry, state->GetTransform(), std::make_integer_sequence<int, 45>{});
    root->SetActive(true);
}

void Run(benchmark::State& state, int busy, int quiet) {
    // The engine comes first, since Build creates its objects in it.
    engine::Engine engine;
    Build(busy, quiet);
    // Three frames pass untimed, leaving the start-up work out of the figure.
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
}

void BM_FrameWith5Of50SystemsUpdating(benchmark::State& state) {
    Run(state, 5, 45);
}
// The baseline: what the other benchmark takes beyond this one is the price of the 45 quiet
// systems.
void BM_FrameWithOnly5UpdatingSystems(benchmark::State& state) {
    Run(state, 5, 0);
}
BENCHMARK(BM_FrameWith5Of50SystemsUpdating);
BENCHMARK(BM_FrameWithOnly5UpdatingSystems);

}  // namespace
