// A frame in which nothing is spawned or removed and nothing is logged takes no heap block: what
// is spawned and removed is kept in pools, lists keep their room, observer lists call their
// listeners without stored callables. This binary counts every operator new to hold that.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/input/AutopilotInput.h"
#include "framework/Bootstrap.h"
#include "player/PlayerAutopilot.h"
#include "tests/support/heap/HeapCounter.h"

namespace {

// Heap blocks taken by what runs inside.
template <class F>
int64_t AllocationsIn(F&& run) {
    const int64_t before = HeapCounter::Allocations();
    run();
    return HeapCounter::Allocations() - before;
}

struct Watcher {
    int calls = 0;
    void OnHit(int) { ++calls; }
};

// The respawn flow's pattern: a listener that subscribes others while it is called, and later
// unsubscribes them while the event is raised.
TEST(QuietFrame, SubscribingAndUnsubscribingDuringRaisesAllocatesOnceTheListHasGrown) {
    if (!HeapCounter::Counts()) GTEST_SKIP() << "the address sanitizer keeps its own operator new";
    engine::Event<int> event;
    Watcher first;
    Watcher second;
    bool subscribe = true;
    event.AddListener([&](int) {
        if (subscribe) {
            event.AddListener(&first, &Watcher::OnHit);
            event.AddListener(&second, &Watcher::OnHit);
        } else {
            event.RemoveListener(&first, &Watcher::OnHit);
            event.RemoveListener(&second, &Watcher::OnHit);
        }
        subscribe = !subscribe;
    });
    const auto round = [&] {
        for (int i = 0; i < 4; ++i) event.Raise(i);
    };
    EXPECT_GT(AllocationsIn(round), 0) << "the first round grows the list; a zero means nothing counts";
    EXPECT_EQ(AllocationsIn(round), 0);
    EXPECT_EQ(first.calls, 4);
    EXPECT_EQ(second.calls, 4);
}

struct Fight {
    bool autopilot;
    uint64_t seed;
    friend void PrintTo(const Fight& fight, std::ostream* out) {
        *out << (fight.autopilot ? "piloted" : "standing") << ", seed " << fight.seed;
    }
};

class QuietArena : public testing::TestWithParam<Fight> {};

// Two minutes of the arena after ten seconds' warm-up, with the player standing or on the
// autopilot (which dies, waits out the advert and comes back: the flow with the most state
// changes), frame by frame.
TEST_P(QuietArena, FramesWithoutSpawnRemovalOrLogLineTakeNoHeapBlock) {
    if (!HeapCounter::Counts()) GTEST_SKIP() << "the address sanitizer keeps its own operator new";
    const Fight fight = GetParam();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quiet-frames-" + std::to_string(::getpid()));
    const engine::LogLevel shown = engine::Log::MinimumLevel();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);  // the bullets' "Hitted the player" lines
    HeadlessGame::Options options;
    options.Seed = fight.seed;
    options.DataDir = data;
    options.Autopilot = fight.autopilot;
    {
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        game.Step();
        if (fight.autopilot) game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
        game.Step(static_cast<int>(10.0f / game.FrameTime()));
        engine::Engine& engine = game.GetEngine();
        const Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
        int quietFrames = 0;
        int allocatingFrames = 0;
        int64_t allocated = 0;
        double firstAllocatingSecond = -1.0;
        int deaths = 0;
        Veltrum::GameStateID state = bootstrap.GetCurrentGamestateID();
        const auto lines = [] {
            return engine::Log::Count(engine::LogLevel::Info) +
                   engine::Log::Count(engine::LogLevel::Warning) +
                   engine::Log::Count(engine::LogLevel::Error);
        };
        for (int frame = 0; frame < static_cast<int>(120.0f / game.FrameTime()); ++frame) {
            const int64_t made = engine.ObjectsMade();
            const int64_t removed = engine.ObjectsRemoved();
            const int logged = lines();
            const int64_t taken = AllocationsIn([&] { game.Step(); });
            const Veltrum::GameStateID now = bootstrap.GetCurrentGamestateID();
            if (now == Veltrum::GameStateID::Died && state != now) ++deaths;
            state = now;
            if (engine.ObjectsMade() != made || engine.ObjectsRemoved() != removed || lines() != logged)
                continue;
            ++quietFrames;
            if (taken == 0) continue;
            ++allocatingFrames;
            allocated += taken;
            if (firstAllocatingSecond < 0) firstAllocatingSecond = game.SimulatedSeconds();
        }
        EXPECT_GT(quietFrames, 1000);
        EXPECT_EQ(allocated, 0) << allocatingFrames << " quiet frames took heap blocks, the first at "
                                << firstAllocatingSecond << " s";
        if (fight.autopilot) {
            EXPECT_GE(deaths, 1) << "the player's death and respawn were not played";
        }
        game.Quit();
    }
    engine::Log::SetMinimumLevel(shown);
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(StandingAndPiloted, QuietArena,
                         testing::Values(Fight{false, 21}, Fight{true, 21}, Fight{true, 5}),
                         [](const testing::TestParamInfo<Fight>& info) {
                             return std::string(info.param.autopilot ? "Piloted" : "Standing") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
