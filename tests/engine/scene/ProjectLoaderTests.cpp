/*
 * Checks how project.json is read into ProjectSettings, from two sides. One test loads the game's
 * own file and pins the values that code relies on by name or number; the others write small
 * faulty files, or none, into the fixture's content folder. ProjectLoader::Load returns the number
 * of errors, and the log says which they were. The content folder is shared static state, so a
 * test that points it elsewhere has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/scene/ProjectLoader.h"
#include "tests/engine/scene/ContentFixture.h"

namespace engine::testing {
namespace {

TEST(ProjectFile, TheGamesProjectFileLoadsCleanly) {
    TestWorld world;
    const std::filesystem::path previous = ContentFolder::Path();
    // The path is relative, so the test has to run from the directory that contains content. The
    // old folder is restored right after the load, before an ASSERT could leave the test early.
    ContentFolder::Set("content");
    EXPECT_EQ(ProjectLoader::Load(world.GetEngine()), 0) << world.Logs().Dump(LogLevel::Error);
    ContentFolder::Set(previous);
    const ProjectSettings& settings = world.GetEngine().Settings();
    // Boot, menu and the three maps come first; demo and test scenes may follow.
    ASSERT_GE(settings.Scenes.size(), 5u);
    EXPECT_EQ(settings.Scenes[1], "scenes/menu.json");
    for (const char* tag : {"Player", "Commandos", "Enemy", "Blood", "Metal", "Dirt", "Concrete", "Target",
                            "ExplosiveBarrel", "GasTank", "MainCamera", "Untagged"}) {
        EXPECT_TRUE(settings.HasTag(tag)) << tag;
    }
    EXPECT_EQ(settings.LayerByName("SpawnShield"), 28);
    EXPECT_EQ(settings.LayerByName("Fighters"), 8);
    EXPECT_EQ(settings.LayerByName("Ignore Raycast"), 2);
    // The number of this layer is left open; it just has to exist. The three above are pinned to
    // exact numbers.
    EXPECT_GE(settings.LayerByName("RaycastTarget"), 0);
    // 28 and 8 are SpawnShield and Fighters, as checked above. The next line shows that Fighters
    // still collide with each other, so the exception covers the pair and not the whole layer.
    EXPECT_FALSE(settings.Physics.LayersCollide(28, 8));
    EXPECT_TRUE(settings.Physics.LayersCollide(8, 8));
    EXPECT_FLOAT_EQ(settings.Physics.Gravity.y, -9.81f);
    // Read from the static Time and not from settings, so this looks at the step that is in force
    // after loading.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);

    std::vector<std::string> axes;
    for (const InputAxisSettings& axis : settings.Axes) axes.push_back(axis.Name + ":" + axis.Source);
    // Comparing whole lists pins the order as well as the names, and the indexes below build on
    // it: Axes[0] is Horizontal and Axes[1] is Vertical.
    EXPECT_EQ(axes, (std::vector<std::string>{"Horizontal:keys", "Vertical:keys", "Mouse X:mouseX",
                                              "Mouse Y:mouseY"}));
    EXPECT_EQ(settings.Axes[0].NegativeKeys, (std::vector<std::string>{"a", "left", "pad left"}));
    EXPECT_EQ(settings.Axes[1].PositiveKeys, (std::vector<std::string>{"w", "up", "pad up"}));
    EXPECT_EQ(settings.Axes[1].PadAxis, "left y");
    std::vector<std::string> buttons;
    for (const InputButtonSettings& button : settings.Buttons) buttons.push_back(button.Name);
    // The order counts here too: Buttons[0] below is Fire1 and Buttons[2] is Fire3.
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"Fire1", "Fire2", "Fire3", "Jump", "Cancel", "Reload", "Grenade",
                                        "Weapon 1", "Weapon 2", "Switch Weapon", "Submit", "Back"}));
    EXPECT_EQ(settings.Buttons[0].Keys, (std::vector<std::string>{"mouse 0", "left ctrl"}));
    // Running on the pad is the stick pushed forward past the on-screen stick's threshold.
    EXPECT_EQ(settings.Buttons[2].PadAxis, "left y");
    EXPECT_FLOAT_EQ(settings.Buttons[2].PadThreshold, 0.8f);
}

class ProjectLoaderTest : public ContentTest {};

TEST_F(ProjectLoaderTest, EachFaultIsOneLineAndTheRestIsRead) {
    struct Case {
        const char* member;
        const char* json;
        const char* error;
    };
    // The errors are fragments to be found in the log. Array entries are named from 0, so the
    // repeated "Enemy" is tags[2], while layers are named by their key. The steps 0 and 1e-40 lie
    // below the allowed range and 2 above it; 1e300 does not fit a float at all, so it gets a
    // different message.
    const Case cases[] = {
        {"scenes", R"(["scenes/none.json"])", "project.json: scenes[0]: no scene file"},
        {"tags", R"(["Untagged", "Enemy", "Enemy"])",
         "project.json: tags[2]: tag \"Enemy\" is empty or listed twice"},
        {"layers", R"({"0": "Default", "8": "Fighters", "40": "Far"})",
         "project.json: layers.40: \"40\" is not a layer number 0..31"},
        {"physics", R"({"ignoreCollisions": [["Default", "Nowhere"]]})",
         "project.json: physics.ignoreCollisions: no layer"},
        {"physics", R"({"fixedDeltaTime": 0})",
         "project.json: physics.fixedDeltaTime: the fixed step must be from 0.0001 s to 1 s, got 0"},
        {"physics", R"({"fixedDeltaTime": 1e-40})", "physics.fixedDeltaTime: the fixed step must be from"},
        {"physics", R"({"fixedDeltaTime": 2})", "physics.fixedDeltaTime: the fixed step must be from"},
        {"physics", R"({"fixedDeltaTime": 1e300})",
         "physics.fixedDeltaTime: 1e+300 is out of the range of a float"},
        {"input", R"({"axes": [{"name": "Look", "source": "eyes"}]})",
         "project.json: input.axes[0]: source \"eyes\""},
        {"input", R"({"buttons": [{"name": "Jump", "key": ["space"]}]})",
         "project.json: input.buttons[0]: InputButton has no field \"key\""},
        {"input", R"({"axes": [{"name": "X", "gravity": "high"}]})",
         "project.json: input.axes[0]: gravity: expected a number"},
        {"graphics", R"({})", "project.json: graphics: unknown member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Several cases expect the same fragment, so a message left from an earlier case could
        // hide a missing one.
        world.Logs().Clear();
        const std::string layers = R"("layers": {"0": "Default", "8": "Fighters"}, )";
        // A valid layers member goes in front of the faulty one, so that there is something else
        // to be read. The "tags" case gives {"layers": {...}, "tags": [...]}. The "layers" case
        // brings its own, which also has 8 as Fighters, and adding another would repeat the key.
        Write("project.json", "{" + (std::string(c.member) == "layers" ? "" : layers) + "\"" + c.member +
                                  "\": " + c.json + "}");
        ProjectSettings settings;
        // Exactly 1 also means that members left out of the file, such as scenes, do not count as
        // errors.
        EXPECT_EQ(ProjectLoader::Load(settings), 1) << world.Logs().Dump(LogLevel::Error);
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, c.error)) << world.Logs().Dump(LogLevel::Error);
        // Layer 8 was in the file and must be there despite the fault, even when the fault is in
        // layers itself.
        EXPECT_EQ(settings.LayerByName("Fighters"), 8);
    }
}

TEST_F(ProjectLoaderTest, AMissingFileIsAnErrorAndTheDefaultsStay) {
    ProjectSettings settings;
    // No project.json was written in this test, so the load fails on the file itself; layer 0
    // below comes from the defaults of ProjectSettings.
    EXPECT_EQ(ProjectLoader::Load(settings), 1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "project.json: file: "));
    EXPECT_EQ(settings.LayerByName("Default"), 0);
}

}  // namespace
}  // namespace engine::testing
