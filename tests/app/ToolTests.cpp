/*
 * Runs the built command line tools as a shell would and checks their exit codes, their messages
 * and the files they leave or must not leave. The table tests pass each row to Expect, which
 * builds the command, runs it and looks for a piece of text in the output. A scratch folder made
 * anew for each ToolTest holds the faulty inputs and takes the output. The report tests go further
 * and work out figures of their own to compare with the written JSON.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Json.h"
#include "tests/app/ToolShell.h"

namespace {

namespace fs = std::filesystem;

using tooltest::Outcome;
using tooltest::RunShell;
using tooltest::Tool;

// A scratch folder with a file, a report with a member of the wrong kind, a content folder whose scene has a
// broken component, and room for data folders.
class Scratch {
public:
    // The content folder lists one scene, so index 0 leads to the broken one. Its unknown
    // component makes match-runner count two errors while loading, a number the first table test
    // relies on.
    Scratch() : root(fs::temp_directory_path() / ("tool-tests-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "content" / "scenes");
        std::ofstream(root / "file") << "not a folder";
        // The outer shape is that of a report and only `result` has the wrong kind, a number
        // instead of text. The plain `file` fails as no JSON at all; this one must fail on a value
        // further in.
        std::ofstream(root / "mistyped.json") << R"({"matches": [{"map": 2, "summary": {"result": 5}}]})";
        std::ofstream(root / "content" / "project.json") << R"({"scenes": ["scenes/broken.json"]})";
        std::ofstream(root / "content" / "scenes" / "broken.json")
            << R"({"name": "Broken", "objects": [{"id": 1, "name": "Thing", "components": [{"type": "NoSuchPart"}]}]})";
    }
    ~Scratch() { fs::remove_all(root); }
    fs::path root;
};

// `message` is a piece of the output, not the whole of it, and stdout and stderr are searched
// together.
struct Case {
    std::string tool;
    std::string arguments;
    int exit;
    std::string message;
};

// Tools are named bare, or with what comes before them on the shell line.
void Expect(const Case& c) {
    // A slash decides: "events" becomes the path in the bin folder, while "cd / && " followed by a
    // full path is used as it stands. A tool with something before it must therefore be given with
    // its path through Tool().
    const std::string command =
        (c.tool.find('/') == std::string::npos ? Tool(c.tool) : c.tool) + " " + c.arguments;
    const Outcome outcome = RunShell(command);
    // Puts the whole command and its output into any failure below, since a row of a table has no
    // name.
    SCOPED_TRACE(command + "\n" + outcome.output);
    EXPECT_EQ(outcome.exit, c.exit);
    EXPECT_NE(outcome.output.find(c.message), std::string::npos);
}

class ToolTest : public ::testing::Test {
protected:
    Scratch scratch;
    // Goes into shell lines without quotes, so the path must hold no spaces.
    std::string S(const char* path) const { return (scratch.root / path).string(); }
};

// Exit code 2 is for arguments refused as such, for instance --seconds 10x; 1 is for faults met in
// using them, such as a missing scene or a data folder that can't be written. The --set faults in
// this table all end with 1, even the one with no value.
TEST_F(ToolTest, EveryBadInputEndsWithOneLineNamingIt) {
    // The short time matters if a bad option were let through: the run would then end at once and
    // not play the full default length.
    const std::string arena = "scenes/arena.json --seconds 0.05";
    // Several rows differ in one detail that takes another check. `file/sub` can't be created
    // because its parent is a file, while /proc exists but takes no files. 1e30 is finite and
    // above zero, so only the upper limit of 1000000 seconds stops it. The fuzz-scene rows are
    // left out when FUZZ_PROGRAMS is defined.
    const Case cases[] = {
        {"match-runner", "", 2, "scene is required"},
        {"match-runner", "99 --seconds 1", 1, "match-runner: scene 99: no scene has that build index"},
        {"match-runner", "scenes/none.json", 1, "match-runner: scene scenes/none.json: no such scene file"},
        {"match-runner", "README.md", 1, "scene README.md: the file is not inside the content folder"},
        {"match-runner", "scenes/arena.json --seconds 10x", 2,
         "--seconds: '10x' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds 0", 2,
         "--seconds: '0' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds -3", 2,
         "--seconds: '-3' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds inf", 2,
         "--seconds: 'inf' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds nan", 2,
         "--seconds: 'nan' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seed -1", 2,
         "--seed: '-1' is not a whole number of zero or more"},
        {"match-runner", "scenes/arena.json --seed 2.5", 2,
         "--seed: '2.5' is not a whole number of zero or more"},
        {"match-runner", arena + " --data-dir " + S("file"), 1,
         "data folder " + S("file") + ": is not a folder"},
        {"match-runner", arena + " --data-dir " + S("file/sub"), 1,
         "data folder " + S("file/sub") + ": cannot be created"},
        {"match-runner", arena + " --data-dir /proc", 1, "data folder /proc: is not writable"},
        {"match-runner", arena + " --content " + S("file"), 2,
         "--content " + S("file") + ": not a content folder"},
        {"match-runner", "0 --seconds 0.05 --content " + S("content"), 1,
         "match-runner: scene 0: 2 error(s) logged while loading"},
        {"match-runner", arena + " --set NoSuchMember=1", 1,
         "match-runner: --set: GameBalance has no field \"NoSuchMember\""},
        {"match-runner", arena + " --set MatchTime=fast", 1,
         "match-runner: --set: MatchTime: expected a whole number, got text"},
        {"match-runner", arena + " --set PlayerRunSpeed", 1, "--set PlayerRunSpeed: expected Member=value"},
        {"balance-report", "--out " + S("report") + " --set EnemyMachineGunSprintForPlayer=1", 1,
         "balance-report: --set: EnemyMachineGunSprintForPlayer: "},
        {"balance-report", "--out " + S("report") + " --maps 2,7", 2, "--maps"},
        {"balance-report", "--out " + S("file"), 1, "--out " + S("file") + ": cannot create the folder"},
        {"balance-report", "--out " + S("report") + " --merge " + S("file"), 1,
         "--merge " + S("file") + ": not a balance report"},
        {"scene-viewer", "scenes/none.json --screenshot " + S("x.png"), 1,
         "scene-viewer: scene scenes/none.json: no such scene file"},
        {"scene-viewer", "0 --frames 0", 2, "--frames"},
        {"scene-viewer", "0 --size 12", 2, "--size: '12' is not WIDTHxHEIGHT in pixels"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Tool("scene-viewer"),
         "scenes/render_test.json", 1, "scene-viewer: no display"},
        {"events", "--data-dir " + S("missing"), 1,
         "events: data folder " + S("missing") + ": there is no such folder"},
        {"content-check", "--content " + S("file"), 2, "not a content folder"},
        {"engine-demo", "--frames x", 2, "--frames"},
        {"scene-viewer", "--sceen 0", 2, "scene-viewer: The following argument was not expected: --sceen"},
        {"map-builder", "--keep " + S("x"), 2,
         "map-builder: The following argument was not expected: --keep"},
        {"match-runner", "scenes/arena.json --seconds 1e30", 2,
         "--seconds: '1e30' is more than 1000000 seconds"},
        {"scene-viewer", "0 --size 99999x720", 2, "--size: '99999x720' is larger than 8192 pixels a side"},
        {"skirmish", "--seed -1", 2, "--seed: '-1' is not a whole number of zero or more"},
        {"balance-report", "--out " + S("report") + " --merge " + S("mistyped.json"), 1,
         "--merge " + S("mistyped.json") + ": not a balance report ("},
#ifndef FUZZ_PROGRAMS
        {"fuzz-scene", "", 1, "replay: no input given"},
        {"fuzz-scene", S("missing"), 1, "replay: no input at " + S("missing")},
#endif
    };
    for (const Case& c : cases) Expect(c);
    // Naming a missing folder to `events` must not create it.
    EXPECT_FALSE(fs::exists(scratch.root / "missing"));
}

// A mistyped description or scene to keep must not cost the map its scene file.
TEST_F(ToolTest, MapBuilderNamesTheFileAtFaultAndWritesNothingForIt) {
    const fs::path maps = scratch.root / "content" / "maps";
    fs::create_directories(maps);
    // A real description, so that the scene named by --keep-from is the only thing wrong in the
    // first case.
    fs::copy_file(fs::path(PROJECT_SOURCE) / "content" / "maps" / "map1.json", maps / "map1.json");
    // `bounds` is empty here too, but the message must be about `scene`, so the scene path has to
    // be checked before the bounds.
    std::ofstream(maps / "numbered.json")
        << R"({"scene": 5, "name": "x", "bounds": {}, "pieces": [], "commandos": [], "enemy": [], "patrol": []})";
    // Has a usable scene path, so there is a definite file, scenes/u.json, that must not appear
    // when the bounds turn out to be faulty.
    std::ofstream(maps / "unsized.json")
        << R"({"scene": "scenes/u.json", "name": "x", "bounds": {}, "pieces": [], "commandos": [], "enemy": [], "patrol": []})";
    const std::string content = " --no-check --content " + S("content");
    const Case cases[] = {
        {"map-builder", "map1.json --keep-from scenes/none.json" + content, 1,
         "map-builder: --keep-from scenes/none.json: no such scene file"},
        {"map-builder", "numbered.json" + content, 1,
         "map-builder: " + (maps / "numbered.json").string() + ": map: \"scene\" is not a path, got 5"},
        {"map-builder", "unsized.json" + content, 1,
         "map-builder: " + (maps / "unsized.json").string() + ": bounds: \"size\" is missing"},
    };
    for (const Case& c : cases) Expect(c);
    // These are the files that the first and third case would have written; the second names no
    // path to look for.
    EXPECT_FALSE(fs::exists(scratch.root / "content" / "scenes" / "map1.json"));
    EXPECT_FALSE(fs::exists(scratch.root / "content" / "scenes" / "u.json"));
}

// The same scene is reached by build index, by a path from the content folder, by one from the
// source tree and by an absolute one.
TEST_F(ToolTest, EveryWayOfNamingTheSceneRunsIt) {
    const std::string absolute = std::string(PROJECT_SOURCE) + "/content/scenes/arena.json";
    // RunShell starts in the source tree, so the row with "cd /" moves away from it to show that
    // the content is found from any working folder. Seed 0 is the smallest that --seed takes. The
    // --help rows pin some defaults and ranges, such as 120 seconds.
    const Case cases[] = {
        {"match-runner", "5 --seconds 0.05 --seed 0", 0, R"("scene":"5")"},
        {"match-runner", "scenes/arena.json --seconds 0.05", 0, R"("simulatedSeconds")"},
        {"match-runner", "content/scenes/arena.json --seconds 0.05", 0, R"("simulatedSeconds")"},
        {"match-runner", absolute + " --seconds 0.05 --data-dir " + S("made/here"), 0, R"("errors":0)"},
        {"cd / && " + Tool("match-runner"), "scenes/arena.json --seconds 0.05", 0, R"("errors":0)"},
        {"match-runner", "--help", 0, "--seconds FLOAT:SECONDS=120"},
        {"match-runner", "scenes/arena.json --seconds 0.05 --set MatchTime=60 --set PlayerRunSpeed=9.5", 0,
         R"("errors":0)"},
        {"balance-report", "--help", 0, "--merge"},
        {"scene-viewer", "--help", 0, "--content"},
        {"events", "--help", 0, "--data-dir"},
        {"content-check", "--help", 0, "--content"},
        {"engine-demo", "--help", 0, "--frames INT:INT in [1 - 1048576]=180"},
        {"SDL_VIDEODRIVER=offscreen " + Tool("scene-viewer"), "scenes/render_test.json --frames 2", 0, ""},
        {"events", "--data-dir " + S("content"), 0, ""},
    };
    for (const Case& c : cases) Expect(c);
    // The data folder was given two levels deep with neither level there, so the tool has to
    // create the parent as well.
    EXPECT_TRUE(fs::is_directory(scratch.root / "made" / "here"));
}

// A scene whose points cannot all be played: content-check names the file, the point and why.
TEST_F(ToolTest, ContentCheckRefusesMapPointsOffTheMesh) {
    // A content folder of its own, because the broken scene in the shared one would make
    // content-check fail for another reason.
    const fs::path content = scratch.root / "points";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "project.json") << R"({"scenes": ["scenes/stray.json"]})";
    fs::copy_file(fs::path(PROJECT_SOURCE) / "tests/app/fixtures/stray_points.json",
                  content / "scenes/stray.json");
    const std::string scene = (content / "scenes/stray.json").generic_string();
    // The tool runs once for each expected line, and each run must end with 1 and contain that
    // line among whatever else it reports.
    for (const std::string& line :
         {scene + ": CommandosSpawnPoints/Point1 at (0.0, 0.0, 30.0): off the navigation mesh",
          scene + ": PatrolPoints/Point1 at (40.0, 0.0, 0.0): cannot be walked to from both sides' spawns"})
        Expect({"content-check", "--content " + content.string(), 1, line});
}

// With exceptions turned off, text that can't be parsed, or a file that isn't there, gives a
// discarded value instead of a throw.
engine::Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return engine::Json::parse(in, nullptr, false);
}

// A runner that crashes on seed 3 and plays every other match with the real one.
TEST_F(ToolTest, BalanceReportAggregatesItsMatchesAndReportsACrashedOneForRerunning) {
    const fs::path runner = scratch.root / "runner.sh";
    // The spaces put around the arguments let " --seed 3 " match in any place, even last, but not
    // --seed 30. The script kills itself with SIGSEGV, so the report sees a real death by signal.
    // `exec` replaces the shell with the real runner, whose exit code then arrives unchanged.
    std::ofstream(runner) << "#!/bin/sh\ncase \" $* \" in *\" --seed 3 \"*) kill -SEGV $$;; esac\nexec "
                          << Tool("match-runner") << " \"$@\"\n";
    fs::permissions(runner, fs::perms::owner_all);
    const Outcome run =
        RunShell(Tool("balance-report") + " --out " + S("report") +
                 " --matches 5 --maps 2,3 --seed 1 --match-time 5 --jobs 3 --runner " + runner.string());
    // Code 3 tells a report that was written but has a failed match in it from a run that could
    // not report at all.
    ASSERT_EQ(run.exit, 3) << run.output;
    EXPECT_NE(run.output.find("seed 3 on map 2 failed (crashed"), std::string::npos) << run.output;
    const engine::Json report = ReadJson(scratch.root / "report" / "balance-report.json");
    ASSERT_EQ(report["matches"].size(), 5u);
    // Sums made anew from the single matches, by map number as text and then by figure. Adding to
    // a name not yet there starts from zero.
    std::map<std::string, std::map<std::string, double>> expected;
    for (const engine::Json& match : report["matches"]) {
        const std::string map = std::to_string(match["map"].get<int>());
        if (match["seed"] == 3) {
            // The space after the 3 keeps a command with seed 30 or more from passing. The command
            // is kept so that the crashed match can be run again.
            EXPECT_NE(match["command"].get<std::string>().find("--seed 3 "), std::string::npos);
            EXPECT_FALSE(match.contains("summary"));
            // A crashed match stays in the list but counts toward no figure, so a map's `matches`
            // and means cover only the matches that finished.
            continue;
        }
        const engine::Json& summary = match["summary"];
        expected[map]["matches"] += 1;
        expected[map][summary["result"].get<std::string>()] += 1;
        expected[map]["commandosKills"] += summary["commandosKills"].get<double>();
        expected[map]["playerDeaths"] += summary["player"]["deaths"].get<double>();
    }
    // `figures` can't be const: reading a result that never came up, such as Draw, adds it with
    // zero, which is the count expected then.
    for (auto& [map, figures] : expected) {
        SCOPED_TRACE("map " + map);
        const engine::Json& row = report["maps"][map];
        EXPECT_EQ(row["matches"].get<double>(), figures["matches"]);
        EXPECT_EQ(row["win"]["count"].get<double>(), figures["Win"]);
        EXPECT_EQ(row["loss"]["count"].get<double>(), figures["Lost"]);
        EXPECT_EQ(row["draw"]["count"].get<double>(), figures["Draw"]);
        // The report holds means, not sums: kills of 12 and 8 in two matches give 10. The small
        // tolerance is for rounding, as the sums may be added in another order.
        EXPECT_NEAR(row["commandosKills"].get<double>(), figures["commandosKills"] / figures["matches"],
                    1e-9);
        EXPECT_NEAR(row["playerDeaths"].get<double>(), figures["playerDeaths"] / figures["matches"], 1e-9);
    }
    EXPECT_EQ(report["maps"]["2"]["failed"], 1);
    std::ifstream page(scratch.root / "report" / "balance-report.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // No `src` attribute and no link element may occur, so the page loads no script, picture or
    // style sheet that way and can be passed on as one file.
    EXPECT_EQ(html.find(" src="), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);

    const std::string first = S("report/balance-report.json");
    // Merging a report with itself shows that equal seeds are not dropped: 5 matches become 10 and
    // the wins of map 3 double. Its rate must stay exactly the same, as 1 of 2 and 2 of 4 are both
    // one half. The failed match comes along twice, so the exit code is 3 again.
    const Outcome merged =
        RunShell(Tool("balance-report") + " --out " + S("merged") + " --merge " + first + " " + first);
    ASSERT_EQ(merged.exit, 3) << merged.output;
    const engine::Json both = ReadJson(scratch.root / "merged" / "balance-report.json");
    EXPECT_EQ(both["matches"].size(), 10u);
    EXPECT_EQ(both["maps"]["3"]["win"]["count"].get<int>(),
              2 * report["maps"]["3"]["win"]["count"].get<int>());
    EXPECT_EQ(both["maps"]["3"]["win"]["rate"], report["maps"]["3"]["win"]["rate"]);
}

// The first `wins` of ten matches are won with 12 kills and the rest lost with 8. With 2 wins the
// mean is (24 + 64) / 10 = 8.8 kills, with 9 wins (108 + 8) / 10 = 11.6.
void WriteReport(const fs::path& path, int map, int wins) {
    engine::Json matches = engine::Json::array();
    for (int i = 0; i < 10; ++i) {
        const bool won = i < wins;
        matches.push_back({{"map", map},
                           {"seed", i},
                           {"summary",
                            {{"result", won ? "Win" : "Lost"},
                             {"commandosKills", won ? 12 : 8},
                             {"enemiesKills", 10},
                             {"matchSeconds", 60}}}});
    }
    std::ofstream(path) << engine::Json{{"matches", matches}}.dump();
}

TEST_F(ToolTest, CompareSetsTwoReportsSideBySideAndNamesAFileItCannotUse) {
    WriteReport(scratch.root / "a.json", 2, 2);
    WriteReport(scratch.root / "b.json", 2, 9);
    WriteReport(scratch.root / "other.json", 3, 5);
    // Valid JSON with a `matches` list, but of numbers where objects are needed.
    std::ofstream(scratch.root / "list.json") << R"({"matches": [1, 2]})";
    const std::string compare = " --out " + S("compared") + " --compare ";
    // The faulty file stands second in some rows and first in another, and the message must name
    // that one and not its partner. A single file is refused with 2, as a wrong use of the option.
    const Case bad[] = {
        {"balance-report", compare + S("a.json") + " " + S("missing.json"), 1,
         "balance-report: --compare " + S("missing.json") + ": no such file"},
        {"balance-report", compare + S("file") + " " + S("a.json"), 1,
         "balance-report: --compare " + S("file") + ": not a balance report"},
        {"balance-report", compare + S("a.json") + " " + S("list.json"), 1,
         "balance-report: --compare " + S("list.json") + ": not a balance report"},
        {"balance-report", compare + S("a.json") + " " + S("other.json"), 1,
         "balance-report: --compare " + S("other.json") + ": plays the maps 3, but " + S("a.json") +
             " plays 2"},
        {"balance-report", compare + S("a.json"), 2, "--compare"},
    };
    for (const Case& c : bad) Expect(c);
    // A refused comparison must leave no result that could be taken for a good one.
    EXPECT_FALSE(fs::exists(scratch.root / "compared" / "balance-compare.json"));

    const Outcome run = RunShell(Tool("balance-report") + compare + S("a.json") + " " + S("b.json"));
    ASSERT_EQ(run.exit, 0) << run.output;
    // 2 of 10 against 9 of 10 wins is 20.0 and 90.0 percent, 70 points apart. A gap that wide must
    // count as significant even with ten matches a side. The p value itself isn't pinned.
    EXPECT_NE(run.output.find("map 2  win 20.0 -> 90.0 (+70.0, p "), std::string::npos) << run.output;
    const engine::Json compared = ReadJson(scratch.root / "compared" / "balance-compare.json");
    EXPECT_TRUE(compared["maps"]["2"]["win"]["significant"]) << compared.dump();
    EXPECT_EQ(compared["b"]["file"], S("b.json"));
    std::ifstream page(scratch.root / "compared" / "balance-compare.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("Welch"), std::string::npos);
    EXPECT_EQ(html.find(" src="), std::string::npos);
}

// RunShell joins stderr to the output, so whatever the sound libraries print there by themselves
// would show up here.
TEST_F(ToolTest, SoundDriversKeepTheirOwnLinesToThemselves) {
    const Outcome outcome =
        RunShell("SDL_VIDEODRIVER=offscreen " + Tool("scene-viewer") + " scenes/render_test.json --frames 2");
    EXPECT_EQ(outcome.exit, 0) << outcome.output;
    for (const char* chatter : {"ALSA lib", "ALSOFT", "AL lib"})
        EXPECT_EQ(outcome.output.find(chatter), std::string::npos) << outcome.output;
}

}  // namespace

// Stands outside the ToolTest fixture with a folder of its own, since the broken scene in the
// shared one would keep content-check from ending with 0.
TEST(ContentCheckLayout, NamesAFileOutOfLayoutAndFixLayoutRewritesIt) {
    const fs::path root = fs::temp_directory_path() / ("layout-check-" + std::to_string(::getpid()));
    fs::create_directories(root / "templates");
    std::ofstream(root / "project.json") << R"({"scenes": []})";
    std::ofstream(root / "templates" / "box.json") << "{\n  \"name\": \"Box\",\n  \"id\": 1\n}\n";
    const std::string check = Tool("content-check") + " --content " + root.string();
    const Outcome found = RunShell(check);
    EXPECT_EQ(found.exit, 1) << found.output;
    EXPECT_NE(found.output.find(root.string() + "/templates/box.json: line 2: not in the canonical layout"),
              std::string::npos)
        << found.output;
    const Outcome fixed = RunShell(check + " --fix-layout");
    EXPECT_EQ(fixed.exit, 0) << fixed.output;
    std::ifstream in(root / "templates" / "box.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\n  \"id\": 1,\n  \"name\": \"Box\"\n}\n");
    // Checking again shows that what --fix-layout writes is accepted by the check itself.
    EXPECT_EQ(RunShell(check).exit, 0);
    fs::remove_all(root);
}
