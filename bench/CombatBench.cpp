// The arena fought headless by 1 + 1, 5 + 5, 10 + 10 and 20 + 20 bots: CPU per simulated second,
// the cost per bot and the fixed cost fitted over the smaller fights, how far the largest one lies
// above that line (and how much of it the target search's sight rays explain), and heap
// allocations per frame. Run from the repository root; the variants are written beside a copy of
// the content folder made of links.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/AutopilotInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "player/PlayerAutopilot.h"
#include "tests/support/heap/HeapCounter.h"

namespace {

// ---------------------------------------------------------------- the arena variants

constexpr int SIDES_SIZES[] = {1, 5, 10, 20};
constexpr double WARM_UP_SECONDS = 10.0;
constexpr double MEASURED_SECONDS = 120.0;

// The base arena's spawn points per side keep their ids; the variants' extra ones follow at 1000.
constexpr int BASE_POINTS = 5;
int PointId(int firstId, int index) {
    return index < BASE_POINTS ? firstId + index : 1000 + firstId * 10 + index;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Spawn points beyond the base arena's five (which stay: the player's respawner names them), in
// rows of ten across the side's end of the arena, clear of the cover.
engine::Json SpawnPoints(int count, int firstId, float endZ) {
    engine::Json points = engine::Json::array();
    for (int i = BASE_POINTS; i < count; ++i) {
        const int row = i / 10;
        const int column = i % 10;
        const float x = -13.5f + 3.0f * static_cast<float>(column);
        const float z = endZ - (endZ > 0 ? 2.5f : -2.5f) * static_cast<float>(row);
        points.push_back(
            {{"id", PointId(firstId, i)},
             {"name", "Spawn" + std::to_string(i)},
             {"transform", {{"position", {x, 0, z}}, {"rotation", {0, endZ > 0 ? 180 : 0, 0}}}}});
    }
    return points;
}

engine::Json References(int count, int firstId) {
    engine::Json refs = engine::Json::array();
    for (int i = 0; i < count; ++i) refs.push_back({{"ref", PointId(firstId, i)}});
    return refs;
}

engine::Json Names(int count, const std::string& side) {
    engine::Json names = engine::Json::array();
    for (int i = 0; i <= count; ++i) names.push_back(side + std::to_string(i));
    return names;
}

void AddPoints(engine::Json& group, const engine::Json& points) {
    engine::Json& children = group["children"];
    if (!children.is_array()) children = engine::Json::array();
    for (const engine::Json& point : points) children.push_back(point);
}

// The arena with `perSide` bots on each side, each slot with its own spawn point and name.
engine::Json ArenaVariant(const engine::Json& arena, int perSide) {
    engine::Json scene = arena;
    constexpr int COMMANDOS_POINTS = 120;
    constexpr int ENEMY_POINTS = 130;
    for (engine::Json& object : scene["objects"]) {
        const std::string name = object.value("name", "");
        // The scene's own points stay: others (the player's respawner) refer to them.
        if (name == "CommandosSpawnPoints") AddPoints(object, SpawnPoints(perSide, COMMANDOS_POINTS, -18.0f));
        if (name == "EnemySpawnPoints") AddPoints(object, SpawnPoints(perSide, ENEMY_POINTS, 18.0f));
        if (name != "CommandosSpawner" && name != "EnemySpawner") continue;
        const bool commandos = name == "CommandosSpawner";
        engine::Json& spawner = object["components"][0];
        spawner["_maxBots"] = perSide;
        spawner["_spawnPoints"] = References(perSide, commandos ? COMMANDOS_POINTS : ENEMY_POINTS);
        spawner["_botNames"] = Names(perSide, commandos ? "Hawk" : "Jackal");
    }
    return scene;
}

std::string VariantScene(int perSide) {
    return "scenes/bench_" + std::to_string(perSide) + "v" + std::to_string(perSide) + ".json";
}

// A content folder of links to ours, with the variants added to its scenes.
std::filesystem::path VariantContent() {
    namespace fs = std::filesystem;
    const fs::path source = fs::absolute("content");
    // One folder per process, so that two runs side by side do not rebuild each other's.
    const fs::path folder = fs::temp_directory_path() / ("combat-bench-content-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "scenes"))
        fs::create_symlink(entry.path(), folder / "scenes" / entry.path().filename());
    std::ifstream in(source / "scenes" / "arena.json");
    const engine::Json arena = engine::Json::parse(in);
    for (const int perSide : SIDES_SIZES)
        std::ofstream(folder / VariantScene(perSide)) << ArenaVariant(arena, perSide).dump(1);
    return folder;
}

// Removed again when the program ends.
struct VariantFolder {
    std::filesystem::path Path;
    ~VariantFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

const std::filesystem::path& Content() {
    static const VariantFolder folder{VariantContent()};
    return folder.Path;
}

HeadlessGame::Options Options() {
    HeadlessGame::Options options;
    options.Seed = 21;
    options.DataDir = std::filesystem::temp_directory_path() / "combat-bench";
    options.ContentDir = Content();
    std::filesystem::create_directories(options.DataDir);
    return options;
}

struct Measured {
    double cpuMsPerSecond = 0.0;
    double raysPerSecond = 0.0;
    double allocationsPerFrame = 0.0;
    double allocationsPerQuietFrame = 0.0;
    double quietFrameShare = 0.0;
    int64_t quietFramesWithAllocations = 0;
    double rayMicroseconds = 0.0;
    // The sight rays' CPU per simulated second: rays cast times what one costs in this fight.
    double SearchMsPerSecond() const { return raysPerSecond * rayMicroseconds * 1e-3; }
};
std::map<int, Measured> results;
// The fights with the player on the autopilot, reported beside the others' allocations.
std::map<int, Measured> pilotedResults;

// What one sight ray costs mid-fight: from each fighter's muzzle height toward each other one's
// feet, cast the way the target search casts them.
double SightRayMicroseconds(engine::Engine& engine) {
    std::vector<engine::Vector3> feet;
    for (const char* side : {"Commandos", "Enemy"}) {
        for (const engine::GameObject* fighter : engine.FindGameObjectsWithTag(side))
            feet.push_back(fighter->GetTransform()->Position());
    }
    if (feet.size() < 2) return 0.0;
    constexpr int ROUNDS = 20;
    int rays = 0;
    engine::RaycastHit hit;
    const double started = CpuSeconds();
    for (int round = 0; round < ROUNDS; ++round) {
        for (size_t from = 0; from < feet.size(); ++from) {
            for (size_t to = 0; to < feet.size(); ++to) {
                if (from == to) continue;
                // Just past the point first, the rest of the way only when nothing lies there.
                const engine::Vector3 origin = feet[from] + engine::Vector3(0.0f, 1.4f, 0.0f);
                const engine::Vector3 direction = feet[to] - origin;
                const float nearby = glm::length(direction) + 1.0f;
                if (!engine::Physics::Raycast(origin, direction, hit, nearby)) {
                    engine::Physics::Raycast(origin + glm::normalize(direction) * nearby, direction, hit);
                }
                ++rays;
            }
        }
    }
    return (CpuSeconds() - started) * 1e6 / rays;
}

int LogLines() {
    return engine::Log::Count(engine::LogLevel::Info) + engine::Log::Count(engine::LogLevel::Warning) +
           engine::Log::Count(engine::LogLevel::Error);
}

// One match of a variant: warm-up, then the measured stretch frame by frame.
Measured Fight(int perSide, bool autopilot) {
    HeadlessGame::Options options = Options();
    options.Autopilot = autopilot;
    HeadlessGame game(options);
    game.LoadScene(VariantScene(perSide));
    game.Step();
    if (autopilot) game.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
    game.Step(static_cast<int>(WARM_UP_SECONDS / game.FrameTime()));
    engine::Engine& engine = game.GetEngine();
    const engine::PhysicsWorld& physics = *engine.GetModule<engine::PhysicsWorld>();
    const int frames = static_cast<int>(MEASURED_SECONDS / game.FrameTime());
    const int64_t raysBefore = physics.RayCount();
    int64_t allFrameAllocations = 0;
    int64_t quietAllocations = 0;
    int64_t quietFrames = 0;
    int64_t quietFramesWithAllocations = 0;
    double cpu = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
        const int64_t made = engine.ObjectsMade();
        const int64_t removed = engine.ObjectsRemoved();
        const int lines = LogLines();
        const int64_t before = HeapCounter::Allocations();
        const double started = CpuSeconds();
        game.Step();
        cpu += CpuSeconds() - started;
        const int64_t taken = HeapCounter::Allocations() - before;
        allFrameAllocations += taken;
        if (engine.ObjectsMade() == made && engine.ObjectsRemoved() == removed && LogLines() == lines) {
            ++quietFrames;
            quietAllocations += taken;
            if (taken > 0) ++quietFramesWithAllocations;
        }
    }
    Measured measured;
    measured.cpuMsPerSecond = cpu * 1000.0 / MEASURED_SECONDS;
    measured.raysPerSecond = static_cast<double>(physics.RayCount() - raysBefore) / MEASURED_SECONDS;
    measured.allocationsPerFrame = static_cast<double>(allFrameAllocations) / frames;
    measured.allocationsPerQuietFrame =
        quietFrames ? static_cast<double>(quietAllocations) / quietFrames : 0.0;
    measured.quietFrameShare = static_cast<double>(quietFrames) / frames;
    measured.quietFramesWithAllocations = quietFramesWithAllocations;
    measured.rayMicroseconds = SightRayMicroseconds(engine);
    game.Quit();
    return measured;
}

// The player stands at its spawn unless the second argument puts the autopilot in charge; only
// the fights without it enter the fit.
void BM_Arena(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const int perSide = static_cast<int>(state.range(0));
    const bool autopilot = state.range(1) != 0;
    Measured measured;
    for (auto _ : state) measured = Fight(perSide, autopilot);
    (autopilot ? pilotedResults : results)[perSide] = measured;
    state.counters["bots"] = 2.0 * perSide;
    state.counters["cpu_ms_per_sim_s"] = measured.cpuMsPerSecond;
    state.counters["rays_per_sim_s"] = measured.raysPerSecond;
    state.counters["allocs_per_frame"] = measured.allocationsPerFrame;
    state.counters["allocs_per_quiet_frame"] = measured.allocationsPerQuietFrame;
    state.counters["quiet_frames"] = measured.quietFrameShare;
}
BENCHMARK(BM_Arena)
    ->ArgNames({"per_side", "autopilot"})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({10, 0})
    ->Args({20, 0})
    ->Args({5, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

struct Line {
    double fixed = 0.0;
    double perBot = 0.0;
    double At(double bots) const { return fixed + perBot * bots; }
};

// Least squares over the fights up to 10 + 10 of cost = fixed + perBot * bots.
template <class Cost>
Line Fit(Cost cost) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [perSide, measured] : results) {
        if (perSide > 10) continue;
        const double bots = 2.0 * perSide;
        const double y = cost(measured);
        n += 1;
        sx += bots;
        sy += y;
        sxx += bots * bots;
        sxy += bots * y;
    }
    Line line;
    line.perBot = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    line.fixed = (sy - line.perBot * sx) / n;
    return line;
}

void ReportFit() {
    const Line total = Fit([](const Measured& m) { return m.cpuMsPerSecond; });
    const Line search = Fit([](const Measured& m) { return m.SearchMsPerSecond(); });
    std::printf("\nCPU per simulated second, fitted over 1v1..10v10: fixed %.3f ms + %.4f ms per bot\n",
                total.fixed, total.perBot);
    for (const auto& [perSide, m] : results) {
        const double bots = 2.0 * perSide;
        std::printf(
            "%2dv%-2d %7.3f ms (line %7.3f, %+6.1f%%)  target search %6.3f ms (%5.0f rays/s, "
            "%.2f us each)  allocations %.2f per frame, %.3f per quiet frame, quiet frames %.0f%%, "
            "%lld of them allocating\n",
            perSide, perSide, m.cpuMsPerSecond, total.At(bots),
            100.0 * (m.cpuMsPerSecond - total.At(bots)) / total.At(bots), m.SearchMsPerSecond(),
            m.raysPerSecond, m.rayMicroseconds, m.allocationsPerFrame, m.allocationsPerQuietFrame,
            100.0 * m.quietFrameShare, static_cast<long long>(m.quietFramesWithAllocations));
    }
    for (const auto& [perSide, m] : pilotedResults) {
        std::printf(
            "%2dv%-2d with the player on the autopilot %7.3f ms  allocations %.2f per frame, %.3f per quiet "
            "frame, quiet frames %.0f%%, %lld of them allocating\n",
            perSide, perSide, m.cpuMsPerSecond, m.allocationsPerFrame, m.allocationsPerQuietFrame,
            100.0 * m.quietFrameShare, static_cast<long long>(m.quietFramesWithAllocations));
    }
    const auto largest = results.find(20);
    if (largest == results.end()) return;
    const double excess = largest->second.cpuMsPerSecond - total.At(40.0);
    const double searchExcess = largest->second.SearchMsPerSecond() - search.At(40.0);
    std::printf(
        "20v20 lies %.3f ms (%+.1f%%) off the line; the target search's rays grow %.3f ms past their own "
        "line, %.0f%% of that\n",
        excess, 100.0 * excess / total.At(40.0), searchExcess,
        excess != 0.0 ? 100.0 * searchExcess / excess : 0.0);
}

// Runs after the fights: the fitted line and where each fight lies off it.
void BM_ArenaFit(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (results.size() < 3) {
        state.SkipWithError("needs the 1v1, 5v5 and 10v10 fights of BM_Arena run before it");
        return;
    }
    ReportFit();
}
BENCHMARK(BM_ArenaFit)->Iterations(1);

}  // namespace
