// Costs of the engine core's per-frame work: idle components, Update dispatch, routine resumes,
// copying a template, and heap allocations in a steady frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace {
// Counts calls of the replaced operator new below for the whole program, so a benchmark takes the
// difference of two readings.
std::atomic<long long> allocations{0};
}

// The standard array form calls this one by default and is counted too. A size of zero asks for
// one byte, because malloc(0) may return null, which would be taken here for a lack of memory.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// Overrides nothing, so a frame full of these shows what a component costs by merely existing. The
// field gives the template benchmark something to register.
class Idle : public Behaviour {
public:
    int value = 0;
};

class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Looper : public Behaviour {
public:
    long long resumes = 0;
    void Start() override { StartCoroutine(Loop()); }
    // Never finishes: each resume counts once and suspends again until the next frame, so one
    // Looper stands for one resume per frame.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

constexpr float kFrame = 1.0f / 60.0f;

void MakeObjects(int count, auto add) {
    for (int i = 0; i < count; ++i) add(GameObject::Create("o"));
}

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Tick(kFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith10000IdleComponents(benchmark::State& state) {
    Engine engine;
    MakeObjects(10000, [](GameObject* o) { o->AddComponent<Idle>(); });
    // One frame before timing keeps whatever is done once for new objects out of the figure.
    engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
}
BENCHMARK(BM_FrameWith10000IdleComponents);

void BM_UpdateDispatch(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    MakeObjects(count, [](GameObject* o) { o->AddComponent<Ticker>(); });
    engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
    // Counts one item per component and frame, so the rates for 1000 and 10000 objects can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    MakeObjects(count, [](GameObject* o) { o->AddComponent<Looper>(); });
    engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000);

void BM_Instantiate30ObjectTemplate(benchmark::State& state) {
    Registry::Instance().Component<Idle>("Idle").Field("value", &Idle::value);
    Engine engine;
    GameObject* root = engine.CreateTemplate("root");
    GameObject* parent = root;
    for (int i = 1; i < 30; ++i) {
        GameObject* child = engine.CreateTemplate("child");
        // Every fifth child starts a new chain at the root and the others hang from the child
        // before: 1 to 4 form the first chain, then 5 to 9, up to 25 to 29. With the root that
        // makes 30 objects in six chains.
        child->GetTransform()->SetParent(i % 5 == 0 ? root->GetTransform() : parent->GetTransform());
        child->AddComponent<Idle>();
        parent = child;
    }
    for (auto _ : state) {
        GameObject* copy = Object::Instantiate(*root);
        // Removing the copy and running a frame happen off the clock, so only Instantiate is timed
        // and copies do not pile up.
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        engine.Tick(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate30ObjectTemplate);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Engine engine;
    MakeObjects(1000, [](GameObject* o) { o->AddComponent<Ticker>(); });
    MakeObjects(1000, [](GameObject* o) { o->AddComponent<Looper>(); });
    MakeObjects(1000, [](GameObject* o) { o->AddComponent<Idle>(); });
    // Ten frames let first-time allocations happen before the starting count is read.
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    long long frames = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        engine.Tick(kFrame);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
