/*
 * Gives content tests an engine world, a private content folder on disk and a set of component
 * types that JSON can name. A test writes files with Write, loads them, then inspects Probe fields
 * or the journal, to which Probe callbacks add a line as they run. The journal, registry, asset
 * cache and content folder path are shared by the whole process, so the fixture empties the
 * journal on entry, and on exit puts the path back and clears the cache.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

// Callbacks seen by Probe components, as "<object>.<callback>".
inline std::vector<std::string> journal;

struct Stats {
    int Level = 0;
    float Speed = 1.0f;
    std::vector<int> Counts;
};

enum class Mode { Idle, Attack };

// A type distinct from Asset, so that tests can ask for an asset of the wrong type.
class TestMesh : public Asset {
public:
    using Asset::Asset;
};

// A component with a field of every kind content can set.
class Probe : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Mode mode = Mode::Idle;
    Vector3 offset{0.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Vector4 tint{1.0f};
    Ref<GameObject> target;
    Ref<Probe> other;
    Ref<GameObject> shellTemplate;
    std::shared_ptr<const TestMesh> mesh;
    std::vector<Ref<GameObject>> targets;
    Stats stats;
    SceneEvent<int> onFire;
    // Not registered as a field, so content cannot set it; it fills only through Receive.
    std::vector<int> received;

    void Receive(int value) { received.push_back(value); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }

private:
    // The entry carries the object's name, so objects whose order is compared need different
    // names.
    void Note(const char* callback) { journal.push_back(GetName() + "." + callback); }
};

// Has no callbacks, so it can sit beside a Probe without adding to the journal.
class Marker : public Component {
public:
    int value = 0;
};

// Runs again for each test through the fixture's constructor, so registering the same name
// repeatedly has to be accepted. A field missing here is unknown to content, even if the class has
// it.
inline void RegisterTestTypes() {
    Registry& registry = Registry::Instance();
    registry.Enum<Mode>({{"Idle", Mode::Idle}, {"Attack", Mode::Attack}});
    registry.Record<Stats>("Stats")
        .Field("Level", &Stats::Level)
        .Field("Speed", &Stats::Speed)
        .Field("Counts", &Stats::Counts);
    registry.Component<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("mode", &Probe::mode)
        .Field("offset", &Probe::offset)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other)
        .Field("shellTemplate", &Probe::shellTemplate)
        .Field("mesh", &Probe::mesh)
        .Field("targets", &Probe::targets)
        .Field("stats", &Probe::stats)
        .Field("onFire", &Probe::onFire)
        .Method("Receive", &Probe::Receive);
    registry.Component<Marker>("Marker").Field("value", &Marker::value);
    Assets::Instance().RegisterGenerator("mesh:", [](std::string_view name) -> std::shared_ptr<const Asset> {
        // A null result is the generator's way to say the name is unknown; the caller sees
        // "unknown asset mesh:missing".
        if (name == "missing") return nullptr;
        // The generator gets the name without its prefix, so the prefix is put back to form the
        // full id: "cube" becomes "mesh:cube".
        return std::make_shared<TestMesh>("mesh:" + std::string(name));
    });
}

// A test world with its own content folder that tests write files into.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() : _previous(ContentFolder::Path()) {
        journal.clear();
        RegisterTestTypes();
        ContentFolder::Set(world.DataFolder() / "content");
        // Test content refers to this tag and to layer 8 by name, and names missing from the
        // settings are reported as errors.
        world.GetEngine().Settings().Tags.push_back("Enemy");
        world.GetEngine().Settings().Layers[8] = "Fighters";
    }
    ~ContentTest() override {
        ContentFolder::Set(_previous);
        Assets::Instance().ClearCache();
    }

    void Write(const std::string& path, const std::string& text) {
        // The path is relative to the content folder. Missing parent folders are made first
        // because a file stream does not create them, and an existing file is replaced.
        const std::filesystem::path file = ContentFolder::Path() / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a loader opens the file.
        std::ofstream(file) << text;
    }

    TestWorld world;

private:
    std::filesystem::path _previous;
};

}  // namespace engine::testing
