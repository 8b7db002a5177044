/*
 * Checks that edits made to a live scene through SceneDocument change the running objects at once
 * and end up in the scene file. Most tests follow one path: look up an object, edit it through the
 * document, save, then load the scene again or parse the file and compare. Loading replaces the
 * objects and fetches the document anew, so references taken before Load must not be used after
 * it. The last tests cover edits that are refused with a ContentError and files that changed on
 * disk behind the document's back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/CanonicalJson.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Scene.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

const char* const SCENE = "scenes/edit.json";

// Binary mode keeps line ends as they are on disk, which the byte for byte comparisons need. A
// file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const FieldInfo& FieldOf(Component& component, const std::string& name) {
    void* self = component.Type().SelfOf(&component);
    const FieldInfo* field = component.Type().FindField(name, self);
    // A misspelt field name ends the test with a clear message instead of a null dereference. It
    // is not a ContentError, so the test of refused edits cannot mistake it for a refusal.
    if (!field) throw std::logic_error("no field " + name);
    return *field;
}

// Gives the field as the JSON its type writes, so that values of different C++ types can be
// compared in one way.
Json LiveValue(Component& component, const std::string& name) {
    void* self = component.Type().SelfOf(&component);
    return component.Type().FindField(name, self)->Write(self);
}

// A scene with a plain object, an object without an id to point at, and an instance of a
// template that has a child; loaded through the scene manager as the game loads it.
class SceneDocumentTest : public ContentTest {
protected:
    SceneDocumentTest() {
        // Both files are written in canonical form, because the test that saves without edits
        // expects the same bytes back.
        Write("templates/crate.json", CanonicalJson::Write(JsonText::Parse(R"({
            "id": 1, "name": "Crate", "components": [{"type": "Probe", "speed": 1.0}],
            "children": [{"name": "Lid", "components": [{"type": "Marker"}]}]})")));
        Write(SCENE, CanonicalJson::Write(JsonText::Parse(R"({"name": "Edit", "objects": [
            {"id": 1, "name": "Thing", "components": [{"type": "Probe", "count": 3}]},
            {"name": "Goal"},
            {"instance": "templates/crate.json", "name": "Crate"}]})")));
        auto module = std::make_unique<SceneManager>(world.GetEngine());
        manager = module.get();
        world.GetEngine().AddModule(std::move(module));
        Load();
    }

    // The asserts are in a function of their own because a fatal assert needs a void function and
    // cannot stand in the constructor that calls this. The document is fetched after the Step,
    // when the new scene is in place.
    void Load() {
        manager->LoadScene(SCENE);
        world.Step();
        document = manager->Document();
        ASSERT_NE(document, nullptr);
    }

    // Inactive objects too, which Find passes over.
    GameObject& Object(const char* name) {
        // Root objects are compared by name first, so an inactive Goal is still found. Find then
        // covers children such as Lid. The name must exist, since the result is dereferenced
        // without a check.
        for (GameObject* root : world.GetEngine().ActiveScene()->RootObjects()) {
            if (root->GetName() == name) return *root;
        }
        return *world.GetEngine().Find(name);
    }
    Probe& ProbeOf(const char* name) { return *Object(name).GetComponent<Probe>(); }
    fs::path File() const { return ContentFolder::Path() / SCENE; }

    SceneManager* manager = nullptr;
    SceneDocument* document = nullptr;
};

TEST_F(SceneDocumentTest, SavingWithoutEditsKeepsEveryByte) {
    const std::string before = ReadBytes(File());
    EXPECT_FALSE(document->HasUnsavedEdits());
    EXPECT_EQ(document->Save(), SceneDocument::SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(SceneDocumentTest, AnEditedFieldIsSavedAndReadBackAfterReloading) {
    // The values cover the different JSON forms a field can take: numbers, a bool, strings, arrays
    // and an object. The nested braces of "stats" build {"Level": 4, "Counts": [1, 2]}.
    const struct {
        const char* field;
        Json value;
    } cases[] = {
        {"speed", detail::FloatToJson(0.1f)},
        {"flag", true},
        {"count", -7},
        {"mode", "Attack"},
        {"label", "a \"quoted\" label"},
        {"offset", Json::array({1.5, -2.0, 1e-3})},
        {"turn", Json::array({10.0, 20.0, 30.0})},
        {"tint", "#ff800080"},
        {"mesh", "mesh:cube"},
        {"stats", {{"Level", 4}, {"Counts", {1, 2}}}},
    };
    for (const auto& c : cases) {
        // Looked up anew in each round, because the Load at the end of the round before replaced
        // the object.
        Probe& probe = ProbeOf("Thing");
        document->SetField(probe, FieldOf(probe, c.field), c.value);
        EXPECT_TRUE(document->HasUnsavedEdits());
        // The reloaded field is compared with the live one and not with the value passed in, so a
        // field may write its value in another form as long as it survives the reload.
        const Json live = LiveValue(probe, c.field);
        ASSERT_EQ(document->Save(), SceneDocument::SaveOutcome::Saved) << c.field;
        Load();
        EXPECT_EQ(LiveValue(ProbeOf("Thing"), c.field), live) << c.field << " = " << c.value.dump();
    }
    // Each edit wrote its own member and nothing else of the running object.
    const Json saved = JsonText::Parse(ReadBytes(File()));
    // The component holds its "type" and one member for each of the ten cases, so 11 in all.
    // "count" was in the file from the start and is changed in place, which adds nothing.
    EXPECT_EQ(saved["objects"][0]["components"][0].size(), 1 + std::size(cases)) << saved.dump();
}

TEST_F(SceneDocumentTest, AReferenceByPickingGivesTheTargetAnIdAndSurvivesReloading) {
    Probe& probe = ProbeOf("Thing");
    const Json reference = document->ReferenceTo(Object("Goal"));
    // Goal has no id in the file. Thing already uses 1, so Goal is given 2.
    EXPECT_EQ(reference, Json({{"ref", 2}}));
    document->SetField(probe, FieldOf(probe, "target"), reference);
    EXPECT_EQ(probe.target.Get(), &Object("Goal"));
    // The reference names an object, but other points to a Probe, so it must resolve to the probe
    // on Crate. Both references are followed before saving as well as after reloading.
    document->SetField(probe, FieldOf(probe, "other"), document->ReferenceTo(Object("Crate")));
    EXPECT_EQ(probe.other.Get(), &ProbeOf("Crate"));
    document->Save();
    Load();
    EXPECT_EQ(ProbeOf("Thing").target.Get(), &Object("Goal"));
    EXPECT_EQ(ProbeOf("Thing").other.Get(), &ProbeOf("Crate"));
}

TEST_F(SceneDocumentTest, TransformActiveAndEnabledAreSaved) {
    document->SetTransform(Object("Goal"), "position", {1.0f, 2.0f, 3.0f});
    document->SetTransform(Object("Goal"), "rotation", {0.0f, 90.0f, 0.0f});
    document->SetTransform(Object("Crate"), "scale", {2.0f, 2.0f, 2.0f});
    document->SetEnabled(ProbeOf("Thing"), false);
    document->SetActive(Object("Goal"), false);
    document->Save();
    Load();
    const Transform& goal = *Object("Goal").GetTransform();
    EXPECT_EQ(goal.LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    // The angle is compared with a tolerance, while position and scale must come back exactly.
    EXPECT_NEAR(goal.LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(Object("Goal").ActiveSelf());
    EXPECT_EQ(Object("Crate").GetTransform()->LocalScale(), Vector3(2.0f));
    EXPECT_FALSE(ProbeOf("Thing").Enabled());
}

TEST_F(SceneDocumentTest, AnInstanceEditBecomesAnOverrideOfItsTemplate) {
    Probe& crate = ProbeOf("Crate");
    document->SetField(crate, FieldOf(crate, "speed"), 4.0);
    document->Save();
    const Json saved = JsonText::Parse(ReadBytes(File()));
    // Crate is the third entry, so its index is 2. The override holds the type and the changed
    // field and repeats nothing else from the template, whose own speed is 1.0.
    EXPECT_EQ(saved["objects"][2]["components"], JsonText::Parse(R"([{"type": "Probe", "speed": 4.0}])"));
    Load();
    EXPECT_EQ(ProbeOf("Crate").speed, 4.0f);
}

TEST_F(SceneDocumentTest, ComponentsAreAddedAndRemovedInTheFile) {
    Component* marker = document->AddComponent(Object("Thing"), ComponentType::Of<Marker>());
    ASSERT_NE(marker, nullptr);
    // A component just added can be edited straight away, before a frame has run.
    document->SetField(*marker, FieldOf(*marker, "value"), 9);
    document->RemoveComponent(ProbeOf("Thing"));
    document->AddComponent(Object("Goal"), ComponentType::Of<Probe>());
    // The removal is checked after a frame, so the test does not claim that the probe is gone as
    // soon as RemoveComponent returns.
    world.Step();
    EXPECT_EQ(Object("Thing").GetComponent<Probe>(), nullptr);
    document->Save();
    const Json saved = JsonText::Parse(ReadBytes(File()));
    // The whole list is compared, which shows that the Probe entry with its count has left the
    // file and that the new Marker has taken its place.
    EXPECT_EQ(saved["objects"][0]["components"], JsonText::Parse(R"([{"type": "Marker", "value": 9}])"));
    Load();
    EXPECT_EQ(Object("Thing").GetComponent<Probe>(), nullptr);
    EXPECT_EQ(Object("Thing").GetComponent<Marker>()->value, 9);
    EXPECT_NE(Object("Goal").GetComponent<Probe>(), nullptr);
}

TEST_F(SceneDocumentTest, EditsTheFileCannotHoldAreRefusedAndChangeNothing) {
    // This component and the spawned object below are made through the engine and not the
    // document, so the scene file has no entry for them.
    Component* runtime = Object("Goal").AddComponent<Marker>();
    GameObject& lid = Object("Lid");
    GameObject* spawned = world.CreateObject("Spawned");
    // The edits are stored as functions and run inside the try block below, where what they throw
    // can be caught. The reason is a fragment of the expected message.
    const struct {
        const char* what;
        std::function<void()> edit;
        const char* reason;
    } cases[] = {
        {"a template's component", [&] { document->RemoveComponent(ProbeOf("Crate")); },
         "comes from the template templates/crate.json"},
        {"a second part on an instance",
         [&] { document->AddComponent(Object("Crate"), ComponentType::Of<Probe>()); },
         "cannot hold a second"},
        {"the transform", [&] { document->RemoveComponent(*Object("Thing").GetTransform()); },
         "the transform cannot be removed"},
        {"a part added while running", [&] { document->SetField(*runtime, FieldOf(*runtime, "value"), 1); },
         "was added while the scene ran"},
        {"inside an instance", [&] { document->SetActive(lid, false); }, "part of the template"},
        {"an object made while running", [&] { document->ReferenceTo(*spawned); },
         "made while the scene ran"},
        {"a bad value",
         [&] { document->SetField(ProbeOf("Thing"), FieldOf(ProbeOf("Thing"), "mode"), "Fly"); },
         "not a value of"},
        {"a reference to nothing",
         [&] {
             // Thing has the only id in the scene file, which is 1, so 99 matches nothing.
             document->SetField(ProbeOf("Thing"), FieldOf(ProbeOf("Thing"), "target"), Json{{"ref", 99}});
         },
         "no object of scenes/edit.json has the id 99"},
    };
    for (const auto& c : cases) {
        try {
            c.edit();
            // Reached when the edit returned without throwing, which means that it was accepted.
            ADD_FAILURE() << c.what << " was allowed";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    // A refused edit must leave no trace, neither in the document nor in the objects: the lid is
    // active, the crate has its probe and the mode is what it was before "Fly".
    EXPECT_FALSE(document->HasUnsavedEdits());
    EXPECT_TRUE(lid.ActiveSelf());
    EXPECT_NE(ProbeOf("Crate").GetGameObject(), nullptr);
    EXPECT_EQ(ProbeOf("Thing").mode, Mode::Idle);
}

TEST_F(SceneDocumentTest, SavingOverAFileChangedOnDiskKeepsBothVersions) {
    Probe& probe = ProbeOf("Thing");
    document->SetField(probe, FieldOf(probe, "count"), 5);
    const std::string theirs = "{\n  \"name\": \"Edit\",\n  \"objects\": []\n}\n";
    Write(SCENE, theirs);
    // On a conflict Save writes the edited scene to MinePath and leaves the file as the other side
    // wrote it. The edits still count as unsaved, because they have not reached the scene file.
    EXPECT_EQ(document->Save(), SceneDocument::SaveOutcome::Conflict);
    EXPECT_EQ(ReadBytes(File()), theirs);
    EXPECT_EQ(JsonText::Parse(ReadBytes(document->MinePath()))["objects"][0]["components"][0]["count"], 5);
    EXPECT_TRUE(document->HasUnsavedEdits());

    // Overwrite resolves the conflict in favour of the document: the version on disk is moved
    // aside to edit.json.theirs, the edited scene takes its place and the file at MinePath goes
    // away.
    const fs::path kept = document->Overwrite();
    EXPECT_EQ(kept, fs::path(File()).concat(".theirs"));
    EXPECT_EQ(ReadBytes(kept), theirs);
    EXPECT_EQ(JsonText::Parse(ReadBytes(File()))["objects"][0]["components"][0]["count"], 5);
    EXPECT_FALSE(fs::exists(document->MinePath()));
    // After Overwrite, the file on disk is the one the document knows, so the next save meets no
    // conflict.
    EXPECT_EQ(document->Save(), SceneDocument::SaveOutcome::Saved);

    // A second change on disk is kept under its own name, never over the first one.
    Write(SCENE, theirs);
    // Nothing was edited since the last save, yet the changed file is still reported, so the check
    // does not depend on unsaved edits.
    EXPECT_EQ(document->Save(), SceneDocument::SaveOutcome::Conflict);
    EXPECT_EQ(document->Overwrite(), fs::path(File()).concat(".theirs.2"));
    EXPECT_EQ(ReadBytes(kept), theirs);

    // A deleted file counts as changed on disk too: Save reports the conflict and does not create
    // the file again.
    fs::remove(File());
    EXPECT_EQ(document->Save(), SceneDocument::SaveOutcome::Conflict);
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
}  // namespace engine::testing
