/*
 * Records and replays whole matches by running the built programs through a shell, then judges
 * them by exit code, by message and by the JSON summary they print. Each test works in a scratch
 * folder that is removed afterwards, and builds its command lines from a shared seeded match. Some
 * tests also open the recording with ReadReplay, to compare its stored summary or to change its
 * header and write it out again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ReplayFile.h"
#include "engine/core/Json.h"
#include "tests/app/ToolShell.h"

namespace {

namespace fs = std::filesystem;

using tooltest::Outcome;
using tooltest::RunShell;
using tooltest::Tool;

// The last line of a run's output that is a JSON object.
engine::Json LastJson(const std::string& output) {
    // Each line is tried by itself, so a summary spread over several lines would not be found.
    // With no match the result is a null value, not an error.
    std::istringstream lines(output);
    engine::Json last;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '{' && engine::Json::accept(line))
            last = engine::Json::parse(line);
    }
    return last;
}

class ReplayRun : public ::testing::Test {
protected:
    // The tests of one process share this path; the destructor empties it between them, so no data
    // folder carries over.
    ReplayRun() : root(fs::temp_directory_path() / ("replay-tests-" + std::to_string(::getpid()))) {
        fs::create_directories(root);
    }
    ~ReplayRun() override { fs::remove_all(root); }

    // The path goes into shell lines without quotes, so the temporary folder's path must hold no
    // spaces.
    std::string Path(const std::string& name) const { return (root / name).string(); }

    // A short seeded match on map 2 through the whole flow, with the data folder `data`.
    std::string Match(const std::string& data, int seed) const {
        // The text ends after the data folder, so a caller can append options such as --record.
        return Tool("match-runner") + " 0 --map 2 --match-time 30 --seed " + std::to_string(seed) +
               " --data-dir " + Path(data);
    }

    fs::path root;
};

// `fought`: the match was long enough for kills and shots.
void ExpectAPlayedMatch(const engine::Json& summary, bool fought) {
    // Comes first because looking up an absent key in a const Json is not allowed. A failed ASSERT
    // only leaves this helper; the calling test goes on.
    ASSERT_TRUE(summary.contains("matches")) << summary.dump();
    ASSERT_EQ(summary["matches"].size(), 1u) << summary.dump();
    const engine::Json& match = summary["matches"][0];
    EXPECT_NE(match["result"], "");
    if (fought) {
        EXPECT_GT(match["commandosKills"].get<int>() + match["enemiesKills"].get<int>(), 0) << match.dump();
        EXPECT_GT(match["player"]["shots"].get<int>(), 0) << match.dump();
    }
    EXPECT_FALSE(match["events"].empty());
    EXPECT_FALSE(summary["records"]["saveKey"].is_null());
}

// The second session starts from the stored record the first left, which the replay must bring
// along: it runs in a fresh data folder of its own.
TEST_F(ReplayRun, ARecordedMatchReplaysHeadlessToTheSameSummaryEventsAndRecord) {
    // Seed 4 plays first to leave a record in the folder `data`; the recorded match with seed 3 is
    // then number 2 there. If the replay did not bring that record along, its matchNumber could
    // not be 2 in a fresh folder.
    ASSERT_EQ(RunShell(Match("data", 4)).exit, 0);
    const Outcome recorded = RunShell(Match("data", 3) + " --record " + Path("match.replay"));
    ASSERT_EQ(recorded.exit, 0) << recorded.output;
    const Outcome replayed = RunShell(Tool("match-runner") + " --replay " + Path("match.replay"));
    ASSERT_EQ(replayed.exit, 0) << replayed.output;
    const engine::Json summary = LastJson(replayed.output);
    ExpectAPlayedMatch(summary, true);
    EXPECT_EQ(summary["matches"][0]["matchNumber"], 2);
    // Compares the summary stored in the recording with the one the replay printed.
    EXPECT_EQ(engine::Json::parse(ReadReplay(Path("match.replay")).Summary), summary);
}

TEST_F(ReplayRun, TheSameSeedPlaysTheSameMatch) {
    const Outcome first = RunShell(Match("first", 8));
    const Outcome second = RunShell(Match("second", 8));
    ASSERT_EQ(first.exit, 0) << first.output;
    EXPECT_EQ(LastJson(first.output), LastJson(second.output));
    // Two runs that printed no summary would compare equal as null values; this check catches
    // that.
    EXPECT_FALSE(LastJson(first.output)["events"].empty());
}

TEST_F(ReplayRun, AReplayOfOtherContentOrAnotherBuildIsRefusedNamingWhichDiffers) {
    ASSERT_EQ(RunShell(Match("data", 5) + " --record " + Path("match.replay")).exit, 0);
    fs::copy(PROJECT_SOURCE "/content", root / "content", fs::copy_options::recursive);
    // One space after the end leaves the JSON's meaning as it was, yet the replay must be refused:
    // a change of bytes is enough to make it other content.
    std::ofstream(root / "content" / "project.json", std::ios::app) << " ";
    const Outcome otherContent = RunShell(Tool("match-runner") + " --replay " + Path("match.replay") +
                                          " --content " + Path("content"));
    EXPECT_EQ(otherContent.exit, 1);
    EXPECT_NE(otherContent.output.find(Path("match.replay") + ": recorded with other content"),
              std::string::npos)
        << otherContent.output;

    Replay replay = ReadReplay(Path("match.replay"));
    // Changed through Replay and written anew, so the file is whole and the build is what gets it
    // refused.
    replay.Header.BuildVersion = "0123abcd";
    WriteReplay(replay, Path("other-build.replay"));
    const Outcome otherBuild = RunShell(Tool("match-runner") + " --replay " + Path("other-build.replay"));
    EXPECT_EQ(otherBuild.exit, 1);
    EXPECT_NE(otherBuild.output.find("recorded by build 0123abcd, this is build"), std::string::npos)
        << otherBuild.output;

    // A recording that goes otherwise when replayed (here: another seed) is a failure too.
    replay = ReadReplay(Path("match.replay"));
    replay.Header.Seed += 1;
    WriteReplay(replay, Path("other-seed.replay"));
    const Outcome otherSeed = RunShell(Tool("match-runner") + " --replay " + Path("other-seed.replay"));
    EXPECT_EQ(otherSeed.exit, 1);
    EXPECT_NE(otherSeed.output.find("the replay went otherwise than the recording, first at /"),
              std::string::npos)
        << otherSeed.output;
}

TEST_F(ReplayRun, ATruncatedReplayIsOneLineNamingTheFile) {
    ASSERT_EQ(RunShell(Match("data", 6) + " --record " + Path("match.replay")).exit, 0);
    // Half the size cuts the file somewhere in its records, and the message must still begin with
    // the program and the file.
    fs::resize_file(Path("match.replay"), fs::file_size(Path("match.replay")) / 2);
    const Outcome outcome = RunShell(Tool("match-runner") + " --replay " + Path("match.replay"));
    EXPECT_EQ(outcome.exit, 1);
    EXPECT_NE(outcome.output.find("match-runner: " + Path("match.replay") + ": truncated"), std::string::npos)
        << outcome.output;
}

// The window (offscreen) plays a match by itself and records it; headless and in the window
// the recording plays to the same summary.
TEST_F(ReplayRun, AWindowSessionReplaysHeadlessAndInTheWindow) {
    const std::string window = "SDL_VIDEODRIVER=offscreen " + Tool("skirmish");
    const Outcome recorded =
        RunShell(window + " --demo --match-time 3 --seed 2 --pictures " + Path("pictures") + " --data-dir " +
                 Path("data") + " --record " + Path("window.replay"));
    ASSERT_EQ(recorded.exit, 0) << recorded.output;
    const Outcome headless = RunShell(Tool("match-runner") + " --replay " + Path("window.replay"));
    ASSERT_EQ(headless.exit, 0) << headless.output;
    // Three seconds of match are too short to count on a kill or a shot, so those aren't asked
    // for.
    ExpectAPlayedMatch(LastJson(headless.output), false);
    const Outcome replayed = RunShell(window + " --replay " + Path("window.replay") + " --fast");
    ASSERT_EQ(replayed.exit, 0) << replayed.output;
    // The headless run stands in for the recording here: it exits with 0 only when its own play
    // agreed with what was recorded.
    EXPECT_EQ(LastJson(replayed.output), LastJson(headless.output));
}

}  // namespace
