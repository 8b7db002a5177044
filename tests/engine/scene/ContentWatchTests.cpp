/*
 * Checks that content files changed on disk reach a running scene, or are held back when they
 * cannot be loaded. The fixture writes one scene and one template, gives the engine a scene
 * manager that watches them, and steps once so that the scene is live. A test then changes a file,
 * lets game time pass with Settle so that the polling can notice it, and looks at two things:
 * whether the Sign probe is still the same object, which tells a reload from none, and what was
 * logged. Exact log counts depend on clearing the log beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/scene/ContentWatch.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"

namespace engine::testing {
namespace {

// Tests edit these texts through find, so "old" must stay the first match in MAP and "1}" the
// first in CRATE. Sign gets its label from the scene and Crate its count from the template, which
// shows which of the two files was read again.
constexpr const char* MAP = R"({"name": "Map", "objects": [
    {"name": "Sign", "components": [{"type": "Probe", "label": "old"}]},
    {"instance": "templates/crate.json", "name": "Crate"}]})";
constexpr const char* CRATE = R"({"name": "Crate", "components": [{"type": "Probe", "count": 1}]})";

// Editors save either by writing the file where it is or by writing a new file and renaming it
// over the old one.
enum class Save { InPlace, RenameOver };

class ContentWatchTest : public ContentTest {
protected:
    ContentWatchTest() {
        Write("scenes/map.json", MAP);
        Write("templates/crate.json", CRATE);
        world.GetEngine().Settings().Scenes = {"scenes/map.json"};
        // AddModule takes ownership, so the raw pointer is taken before the move, which leaves
        // module empty.
        auto module = std::make_unique<SceneManager>(world.GetEngine());
        manager = module.get();
        manager->WatchContent();
        world.GetEngine().AddModule(std::move(module));
        world.Step();
        // Messages from the first load are dropped, so that a test can expect exactly one Info
        // line for one reload.
        world.Logs().Clear();
    }

    void SaveAs(Save save, const std::string& path, const std::string& text) {
        if (save == Save::InPlace) return Write(path, text);
        const std::filesystem::path file = ContentFolder::Path() / path;
        const std::filesystem::path temporary = file.string() + ".swp";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the rename moves a complete file. The temporary lies beside its target, for
        // example map.json.swp next to map.json, which keeps the rename within one folder.
        std::ofstream(temporary) << text;
        std::filesystem::rename(temporary, file);
    }

    // A reload replaces the probes, so tests look them up again by name instead of keeping a
    // pointer. The result is null if no object has the name.
    Probe* On(const char* name) {
        GameObject* object = world.GetEngine().Find(name);
        return object ? object->GetComponent<Probe>() : nullptr;
    }

    // Long enough for a change to be seen twice, however the looks fall.
    void Settle() { world.StepSeconds(3 * ContentWatch::POLL_INTERVAL); }

    SceneManager* manager;
};

TEST_F(ContentWatchTest, ASavedSceneOrTemplateReloadsTheSceneOnce) {
    struct Case {
        Save save;
        const char* path;
        const char* text;
        const char* changed;
    };
    const std::string sign = std::string(MAP).replace(std::string(MAP).find("old"), 3, "renamed");
    const std::string crate = std::string(CRATE).replace(std::string(CRATE).find("1}"), 1, "12");
    // The order matters: the second and fourth cases write the original texts back, so a case
    // finds the other file in its original state. Both ways of saving are tried on both files.
    for (const Case& c :
         {Case{Save::InPlace, "scenes/map.json", sign.c_str(), "scenes/map.json (scene)"},
          Case{Save::RenameOver, "scenes/map.json", MAP, "scenes/map.json (scene)"},
          Case{Save::InPlace, "templates/crate.json", crate.c_str(), "templates/crate.json (template)"},
          Case{Save::RenameOver, "templates/crate.json", CRATE, "templates/crate.json (template)"}}) {
        SCOPED_TRACE(c.text);
        // Kept for comparing addresses; after a reload it must not be dereferenced.
        Probe* before = On("Sign");
        SaveAs(c.save, c.path, c.text);
        Settle();
        ASSERT_NE(On("Sign"), before) << "no reload";
        // One side is a std::string, so == compares characters and not addresses. In the third
        // case the text is the crate with count 12, so the label must be "old" and the count 12.
        EXPECT_EQ(On("Sign")->label, c.text == sign ? "renamed" : "old");
        EXPECT_EQ(On("Crate")->count, c.text == crate ? 12 : 1);
        // Settle spans three poll intervals, so a count of 1 also shows that later polls did not
        // load the same change again.
        ASSERT_EQ(world.Logs().Count(LogLevel::Info), 1);
        EXPECT_TRUE(world.Logs().Contains(
            LogLevel::Info, std::string("content changed: ") + c.changed + "; reloading scenes/map.json"))
            << world.Logs().Dump(LogLevel::Info);
        EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0) << world.Logs().Dump(LogLevel::Error);
        world.Logs().Clear();
    }
}

TEST_F(ContentWatchTest, AFileCaughtHalfWrittenIsNotReportedWhenItIsFinishedInTime) {
    // The first 40 characters end right after the key "name" of the first object, which is not
    // valid JSON. One poll interval passes before the whole text follows, so a parse failure must
    // not be logged as soon as it is met.
    Write("scenes/map.json", std::string(MAP).substr(0, 40));
    world.StepSeconds(ContentWatch::POLL_INTERVAL);
    Write("scenes/map.json", std::string(MAP).replace(std::string(MAP).find("old"), 3, "whole"));
    Settle();
    EXPECT_EQ(On("Sign")->label, "whole");
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0) << world.Logs().Dump(LogLevel::Error);
}

TEST_F(ContentWatchTest, ABrokenFileLeavesTheSceneAsItWasWithOneErrorUntilItIsMended) {
    struct Case {
        const char* path;
        const char* text;
        const char* error;
    };
    for (const Case& c :
         {Case{"scenes/map.json", "{\"name\": \"Map\",\n \"objects\": [\n  {\"name\" \"Sign\"}]}",
               "scenes/map.json: invalid JSON: parse error at line 3, column 11: "},
          Case{"templates/crate.json", "{\"name\": \"Crate\",\n\n  \"components\": [}",
               "templates/crate.json: invalid JSON: parse error at line 3, column 18: "}}) {
        SCOPED_TRACE(c.path);
        Probe* sign = On("Sign");
        const int objects = world.GetEngine().ObjectCount();
        Write(c.path, c.text);
        Settle();
        // The second wait gives the watcher time to report the same broken file again, which the
        // count of 1 below rules out.
        Settle();
        EXPECT_EQ(On("Sign"), sign);
        EXPECT_EQ(world.GetEngine().ObjectCount(), objects);
        ASSERT_EQ(world.Logs().Count(LogLevel::Error), 1);
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, c.error)) << world.Logs().Dump(LogLevel::Error);
        EXPECT_EQ(world.Logs().Count(LogLevel::Info), 0);

        // This is the text the running scene was loaded from, yet a reload is expected: a mended
        // file is loaded even if its content matches what is already live.
        Write(c.path, std::string(c.path) == "scenes/map.json" ? MAP : CRATE);
        Settle();
        EXPECT_NE(On("Sign"), sign) << "the mended file was not loaded";
        EXPECT_EQ(world.Logs().Count(LogLevel::Error), 1);
        world.Logs().Clear();
    }
}

TEST_F(ContentWatchTest, ASceneThatWouldLoadWithErrorsIsRefusedAndTheOldTemplateKept) {
    Probe* sign = On("Sign");
    // Holding the template's address lets the test see below that the loader still hands out the
    // same object after the refusal.
    GameObject* crate = manager->Loader().LoadTemplate("templates/crate.json");
    const int objects = world.GetEngine().ObjectCount();
    // The text parses as JSON; the fault shows up only when "many" is read into the number count.
    // That takes a trial load, whose objects must be gone again when the object count is compared.
    Write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "Probe", "count": "many"}]})");
    Settle();
    EXPECT_EQ(On("Sign"), sign);
    EXPECT_EQ(manager->Loader().LoadTemplate("templates/crate.json"), crate);
    EXPECT_EQ(world.GetEngine().ObjectCount(), objects) << "the trial's objects were left behind";
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "templates/crate.json: Crate: Probe.count"))
        << world.Logs().Dump(LogLevel::Error);
    EXPECT_TRUE(world.Logs().Contains(
        LogLevel::Error, "scenes/map.json would load with the errors above; the running scene is unchanged"));
    // The number of lines is not fixed here, since one refusal logs both the fault and the closing
    // message. What matters is that it does not grow.
    const int errors = world.Logs().Count(LogLevel::Error);
    Settle();
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), errors) << "the refusal was repeated";
}

TEST_F(ContentWatchTest, AFileTheLoadedSceneDoesNotUseReloadsNothing) {
    Write("templates/other.json", R"({"name": "Other"})");
    // Loading the template through the manager's loader makes it known without the scene using it.
    // The wait that follows lets the watcher look at it before it changes.
    manager->Loader().LoadTemplate("templates/other.json");
    Settle();
    Probe* sign = On("Sign");
    Write("templates/other.json", R"({"name": "Other", "tag": "Enemy"})");
    Settle();
    EXPECT_EQ(On("Sign"), sign);
    // The scene stays, but the loader must not keep serving the old template: the next request has
    // the new tag.
    EXPECT_EQ(manager->Loader().LoadTemplate("templates/other.json")->Tag(), "Enemy");
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "the loaded scene does not use templates/other.json"))
        << world.Logs().Dump(LogLevel::Info);
}

// A scene edited in the inspector and changed on disk is neither reloaded (the edits would go)
// nor overwritten: saving reports the conflict and both versions stay.
TEST_F(ContentWatchTest, UnsavedInspectorEditsHoldTheReloadAndSavingKeepsBoth) {
    Probe* sign = On("Sign");
    SceneDocument& document = *manager->Document();
    // FindField and the field functions work on the pointer that SelfOf returns, not on the
    // Component pointer itself.
    void* self = sign->Type().SelfOf(sign);
    document.SetField(*sign, *sign->Type().FindField("label", self), "mine");
    const std::string theirs = std::string(MAP).replace(std::string(MAP).find("old"), 3, "theirs");
    Write("scenes/map.json", theirs);
    Settle();
    EXPECT_EQ(On("Sign"), sign) << "reloaded over unsaved edits";
    EXPECT_EQ(sign->label, "mine");
    EXPECT_TRUE(world.Logs().Contains(
        LogLevel::Warning,
        "content reload: scenes/map.json is not loaded again while the inspector has unsaved edits of it"));
    // The file no longer holds what the document was loaded from, so Save leaves it alone and
    // writes the edited scene to MinePath.
    EXPECT_EQ(document.Save(), SceneDocument::SaveOutcome::Conflict);
    std::ifstream mine(document.MinePath());
    // Searching with the quotes included matches the JSON string value "mine" and not a longer
    // word that contains it.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(mine), {}).find("\"mine\""), std::string::npos);
    std::ifstream disk(ContentFolder::Path() / "scenes/map.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(disk), {}), theirs);
}

}  // namespace
}  // namespace engine::testing
