// Scene loading, template copying and stored-value writes, against their budgets: a scene of
// 1,000 objects loads in under 50 ms, a 2 KB SetText takes under 2 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/KeyValueStorage.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentLoader.h"

namespace {

using namespace engine;

// Between them, these three component types make the loader fill numbers, a list of vectors, an
// object reference and a string.
class Health : public Behaviour {
public:
    float amount = 100.0f;
    int team = 0;
};

class Patrol : public Behaviour {
public:
    std::vector<Vector3> points;
    Ref<GameObject> leader;
};

class Label : public Component {
public:
    std::string text;
    // ObjectEntry writes no entry for this field, so nothing in the JSON sets it.
    bool visible = true;
};

// The strings must match the type and field names that ObjectEntry writes, since they tie the JSON
// to these classes. Both scene benchmarks call this, and the library may run a benchmark function
// several times while it settles the iteration count, so the same names can reach the shared
// registry repeatedly in one process.
void RegisterBenchTypes() {
    Registry& registry = Registry::Instance();
    registry.Component<Health>("Health").Field("amount", &Health::amount).Field("team", &Health::team);
    registry.Component<Patrol>("Patrol").Field("points", &Patrol::points).Field("leader", &Patrol::leader);
    registry.Component<Label>("Label").Field("text", &Label::text).Field("visible", &Label::visible);
}

// The random suffix keeps separate runs from sharing a folder. The folder exists on return, and
// the caller has to remove it once its loop is done.
std::filesystem::path TempFolder(const char* name) {
    std::random_device entropy;
    const auto folder =
        std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(entropy()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The index drives the values that vary: object 7 stands at (7, 0, -7), is on team 1 and has
// object 3 (7 / 2) as its leader. A leader's id is never above the object's own, and object 0
// leads itself, so a set of ids running from 0 without gaps contains every leader it refers to.
Json ObjectEntry(int index) {
    return Json{{"id", index},
                {"name", "Object" + std::to_string(index)},
                {"transform", {{"position", {index, 0, -index}}, {"rotation", {0, index % 360, 0}}}},
                {"components",
                 {{{"type", "Health"}, {"amount", 50.5}, {"team", index % 2}},
                  {{"type", "Patrol"}, {"points", {{0, 0, 0}, {1, 0, 1}}}, {"leader", {{"ref", index / 2}}}},
                  {{"type", "Label"}, {"text", "bot " + std::to_string(index)}}}}};
}

// Root objects with ten children each, 1,000 objects in all, three components on every object.
void WriteScene(const std::filesystem::path& file) {
    Json roots = Json::array();
    for (int root = 0; root < 100; ++root) {
        // A root takes id root * 10 and its nine children the ids after it: root 7 is 70, with
        // children 71 to 79. The 100 groups cover 0 to 999 without gaps, which the leader
        // references rely on.
        Json entry = ObjectEntry(root * 10);
        entry["children"] = Json::array();
        for (int child = 1; child < 10; ++child) entry["children"].push_back(ObjectEntry(root * 10 + child));
        roots.push_back(std::move(entry));
    }
    std::ofstream(file) << Json{{"objects", roots}}.dump();
}

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    RegisterBenchTypes();
    const auto folder = TempFolder("scene-bench-");
    ContentFolder::Set(folder);
    std::filesystem::create_directories(folder / "scenes");
    WriteScene(folder / "scenes/big.json");
    Engine engine;
    ContentLoader loader(engine);
    for (auto _ : state) {
        Scene& scene = engine.CreateScene("big");
        loader.LoadScene("scenes/big.json", scene);
        // Unloading stays off the clock, and doing it on each pass keeps scenes from piling up
        // across iterations.
        state.PauseTiming();
        engine.UnloadScene(scene);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate1000Copies(benchmark::State& state) {
    RegisterBenchTypes();
    const auto folder = TempFolder("template-bench-");
    ContentFolder::Set(folder);
    std::filesystem::create_directories(folder / "templates");
    Json bot = ObjectEntry(0);
    // Ids 0 to 2 name leaders 0, 0 and 1, so the references stay inside the template. One copy is
    // three objects with three components each, so an iteration makes 3,000 objects.
    bot["children"] = {ObjectEntry(1), ObjectEntry(2)};
    std::ofstream(folder / "templates/bot.json") << bot.dump();
    Engine engine;
    ContentLoader loader(engine);
    const GameObject* source = loader.LoadTemplate("templates/bot.json");
    for (auto _ : state) {
        Scene& scene = engine.CreateScene("copies");
        // Instantiate is given no scene, so the new one is made active first for the copies to
        // land in the scene unloaded below.
        engine.SetActiveScene(scene);
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Object::Instantiate(*source));
        state.PauseTiming();
        engine.UnloadScene(scene);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Instantiate1000Copies)->Unit(benchmark::kMillisecond);

void BM_SetText2KB(benchmark::State& state) {
    const auto folder = TempFolder("storage-bench-");
    {
        // The inner block destroys the storage before the folder that holds its file is deleted.
        KeyValueStorage storage(folder / "storage.db");
        const std::string value(2048, 'v');
        // The key stays the same, so after the first write the loop replaces one value instead of
        // filling a growing store.
        for (auto _ : state) storage.SetText("saveKey", value);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetText2KB)->Unit(benchmark::kMicrosecond);

}  // namespace
