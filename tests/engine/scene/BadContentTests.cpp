/*
 * Feeds the content loader and the project loader values and files at the edge of what JSON, the
 * numeric types and the file system can hold. Two grades of failure are told apart. A fault inside
 * one entry is logged as a single line and the neighbouring objects still load, while a file that
 * cannot be parsed throws from the scene loader and leaves the scene empty. The project loader
 * logs the parse error instead, returns 1 and leaves the settings at their defaults.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ProjectLoader.h"
#include "tests/engine/scene/ContentFixture.h"

namespace engine::testing {
namespace {

// Builds the entry from the inside out: depth 0 is the bare leaf, and each turn wraps it in a
// parent's children array. Every turn adds two JSON levels, an object and an array, so
// Nested(20000) is about 40000 levels deep.
std::string Nested(int depth) {
    std::string entry = R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) entry = R"({"name": "n", "children": [)" + entry + "]}";
    return entry;
}

// The value is pasted in as raw JSON, so a caller can pass numbers that no C++ literal of the
// field's type could hold, and would have to add the quotes itself for text.
std::string ProbeWith(const std::string& field, const std::string& value) {
    return R"({"name": "probe", "components": [{"type": "Probe", ")" + field + "\": " + value + "}]}";
}

// Has no members of its own; it gives these tests their own suite name.
class BadContentTest : public ContentTest {};

// Each row is one scene file a careless author or a fuzzer could write. None may crash the
// loader; each gives one line at the stated level naming the file and the reason, and the
// objects before and after the bad one still load.
TEST_F(BadContentTest, BadSceneFilesGiveOneLineAndLoadTheRest) {
    struct Case {
        std::string entry;
        LogLevel level;
        std::string line;
    };
    // 300 characters in a single name, beyond the 255 bytes that common file systems allow for one
    // path part.
    const std::string longName(300, 'n');
    const std::string longPath = "templates/" + std::string(40, 'd') + "/" + std::string(200, 'p');
    // The opposite case to longName: each part is only 200 characters, so it is the total length,
    // past 5000, that has to be refused.
    std::string deepPath = "templates";
    while (deepPath.size() < 5000) deepPath += "/" + std::string(200, 'p');
    // 1e400 is too large even for a double, so the fault lies in the template file and the scene's
    // error line has to name that file as well.
    Write("templates/huge.json", R"({"name": "huge", "components": [{"type": "Probe", "speed": 1e400}]})");
    // Numbers that have a nearest usable value are clamped with a warning; entries that cannot be
    // used are refused with an error. Two of the count rows would look harmless if they were
    // merely cut to 32 bits: -4294967297 is -(2^32 + 1) and 18446744073709551615 is 2^64 - 1, and
    // both would become -1.
    const Case cases[] = {
        {R"({"instance": "templates/huge.json"})", LogLevel::Error,
         "(instance): instance: " + ContentFolder::Describe("templates/huge.json") +
             ": invalid JSON: number overflow parsing '1e400'"},
        {R"({"instance": "templates/)" + longName + R"(.json"})", LogLevel::Error,
         "is longer than the file system allows"},
        {R"({"instance": ")" + deepPath + R"(.json"})", LogLevel::Error,
         "is longer than the file system allows"},
        {ProbeWith("count", "1e300"), LogLevel::Warning,
         "bad.json: probe: Probe.count: 1e+300 is out of the range -2147483648..2147483647; 2147483647 is "
         "used"},
        {ProbeWith("count", "-4294967297"), LogLevel::Warning,
         "Probe.count: -4294967297 is out of the range -2147483648..2147483647; -2147483648 is used"},
        {ProbeWith("count", "18446744073709551615"), LogLevel::Warning,
         "Probe.count: 18446744073709551615 is out"},
        {ProbeWith("speed", "1e39"), LogLevel::Warning,
         "Probe.speed: 1e+39 is out of the range of a float; 3.4028235e+38 is used"},
        {ProbeWith("stats", R"({"Level": 1e19})"), LogLevel::Warning, "Probe.stats: Level: 1e+19 is out of"},
        {ProbeWith("offset", "[1e300, 0, 0]"), LogLevel::Error,
         "Probe.offset: 1e+300 is out of the range of a float"},
        {ProbeWith("mode", "1e12"), LogLevel::Error, "Probe.mode: 1000000000000.0 is not a value of"},
        {R"({"name": "big", "layer": 1e300})", LogLevel::Error,
         "big: layer: 1e+300 is too large for a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The count below must cover this row alone.
        world.Logs().Clear();
        Write("scenes/bad.json",
              R"({"objects": [{"name": "before"}, )" + c.entry + R"(, {"name": "after"}]})");
        ContentLoader loader(world.GetEngine());
        Scene& scene = world.GetEngine().CreateScene("bad");
        loader.LoadScene("scenes/bad.json", scene);
        // Errors and warnings are added together, so a second line at either level fails the row.
        EXPECT_EQ(world.Logs().Count(LogLevel::Error) + world.Logs().Count(LogLevel::Warning), 1)
            << world.Logs().Dump(c.level);
        EXPECT_TRUE(world.Logs().Contains(c.level, c.line)) << world.Logs().Dump(c.level);
        EXPECT_NE(world.GetEngine().Find("before"), nullptr);
        EXPECT_NE(world.GetEngine().Find("after"), nullptr);
        // The next row uses the same object names; with this scene still loaded, Find could return
        // the old "before" and "after" and hide a failure.
        world.GetEngine().UnloadScene(scene);
        world.Step();
    }
    GameObject* clamped = nullptr;
    // The rows above check only the message; this checks that the limit named in it is also what
    // the field receives.
    Write("scenes/bad.json", "{\"objects\": [" + ProbeWith("count", "1e300") + "]}");
    ContentLoader loader(world.GetEngine());
    loader.LoadScene("scenes/bad.json", world.GetEngine().CreateScene("clamped"));
    clamped = world.GetEngine().Find("probe");
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->GetComponent<Probe>()->count, INT_MAX);
}

// Files that cannot be read at all: the reader refuses them with one reason and nothing is made.
TEST_F(BadContentTest, UnreadableFilesAreRefusedWithTheFileAndTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The rows cover a number beyond a double, depth made of objects, depth made of bare arrays,
    // and the byte 0xff, which cannot occur in valid UTF-8.
    const Case cases[] = {
        {R"({"objects": [{"name": "a", "transform": {"position": [1e400, 0, 0]}}]})",
         "invalid JSON: number overflow parsing '1e400'"},
        {"{\"objects\": [" + Nested(20000) + "]}", "nested more than 256 levels deep"},
        {"{\"objects\": [" + std::string(300, '[') + std::string(300, ']') + "]}",
         "nested more than 256 levels deep"},
        {"{\"objects\": [{\"name\": \"\xff\"}]}", "invalid string: ill-formed UTF-8 byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Write("scenes/bad.json", c.text);
        ContentLoader loader(world.GetEngine());
        Scene& scene = world.GetEngine().CreateScene("bad");
        try {
            loader.LoadScene("scenes/bad.json", scene);
            ADD_FAILURE() << "the file was read";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("content/scenes/bad.json: "), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        // Parsing fails before any object is made, so no half-built scene may remain.
        EXPECT_TRUE(scene.RootObjects().empty());
    }
    // A path the file system rejects must still come out as a ContentError, the type callers
    // catch.
    EXPECT_THROW(ContentFolder::Read("scenes/" + std::string(5000, 'x') + ".json"), ContentError);
}

TEST_F(BadContentTest, AProjectFileThatCannotBeParsedKeepsEverySetting) {
    for (const std::string& text : {std::string(R"({"physics": {"fixedDeltaTime": 1e400}})"),
                                    "{\"input\": " + std::string(400, '[') + std::string(400, ']') + "}"}) {
        // The second text is over 800 characters long, so the trace shows just its start.
        SCOPED_TRACE(text.substr(0, 40));
        world.Logs().Clear();
        Write("project.json", text);
        // A fresh object for each text, so that it can be compared with untouched defaults below.
        ProjectSettings settings;
        EXPECT_EQ(ProjectLoader::Load(settings), 1);
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "content/project.json: file: "))
            << world.Logs().Dump(LogLevel::Error);
        EXPECT_FLOAT_EQ(settings.Physics.FixedDeltaTime, ProjectSettings().Physics.FixedDeltaTime);
    }
}

}  // namespace
}  // namespace engine::testing
