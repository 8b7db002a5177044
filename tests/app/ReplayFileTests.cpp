/*
 * Checks the replay format by writing files and reading them back, first whole and then damaged.
 * The whole sample must come back equal part by part, while each damaged file must end in a
 * ReplayError that names the file and the fault. The damage is done on raw bytes at offsets
 * counted from the end of a very small file, so these tests depend on the exact size of its last
 * records.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using Kind = engine::InputEvent::Kind;

// Only makes up a path and creates nothing. The process id keeps test programs running at the same
// time apart; within one program each test needs a name of its own.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("replay-file-tests-" + std::to_string(::getpid()) + "-" + name);
}

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on file
// before a reader opens it.
void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Has optional values both present and absent: the first frame carries a pair of numbers and the
// second none, and one stored key has a text while the other has nullopt.
Replay Sample() {
    Replay replay;
    replay.Header = {42,
                     "rev-1",
                     "00ff00ff00ff00ff",
                     false,
                     true,
                     {"MatchTime=20"},
                     {{"saveKey", R"({"MatchId":3})"}, {"data_key", std::nullopt}}};
    ReplayFrame first{1.0f / 60.0f, {}, std::make_pair(1280, 720)};
    first.Events = {{Kind::KeyDown, engine::KeyCode::W},
                    {Kind::MousePosition, {}, 0, {640.5f, 360.25f}},
                    {Kind::MouseDelta, {}, 0, {-3.0f, 2.0f}},
                    {Kind::FingerDown, {}, 2, {10.0f, 20.0f}}};
    ReplayFrame second{0.0371f, {}, std::nullopt};
    second.Events = {{Kind::FingerMove, {}, 2, {11.0f, 19.0f}},
                     {Kind::FingerUp, {}, 2},
                     {Kind::Scroll, {}, 0, {0.0f, -1.0f}},
                     {Kind::ReleaseAll},
                     {Kind::Pause, {}, 0, {}, true},
                     {Kind::KeyUp, engine::KeyCode::W},
                     {Kind::PadAxis, {}, 4, {0.75f, 0.0f}},
                     {Kind::PadCount, {}, 2},
                     {Kind::ReleasePad}};
    replay.Frames = {first, second};
    replay.Adverts = {{engine::AdvertOutcome::Kind::Filled, 1}, {engine::AdvertOutcome::Kind::Closed, 2}};
    replay.Summary = R"({"frames":2})";
    return replay;
}

// The parts are compared one by one so that a failure tells which of them changed on the way
// through the file.
TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const fs::path file = TempFile("sample");
    const Replay written = Sample();
    WriteReplay(written, file);
    const Replay read = ReadReplay(file);
    fs::remove(file);
    EXPECT_EQ(read.Header, written.Header);
    EXPECT_EQ(read.Frames, written.Frames);
    EXPECT_EQ(read.Adverts, written.Adverts);
    EXPECT_EQ(read.Summary, written.Summary);
}

// One frame of 0.25 s with one key press, then the end: the last 24 bytes are the frame (5),
// the event (4) and the end (15).
std::vector<uint8_t> SmallFile() {
    const fs::path file = TempFile("small");
    {
        // The inner block ends the writer's life before the file is read back.
        ReplayWriter writer(file, ReplayHeader{});
        writer.Frame(0.25f);
        writer.Event({Kind::KeyDown, engine::KeyCode::A});
        writer.Finish("{}");
    }
    std::vector<uint8_t> bytes = Bytes(file);
    fs::remove(file);
    return bytes;
}

// Writes the four bytes in the machine's own order, through memcpy because the offset need not be
// aligned. The caller must leave room for four bytes after `at`.
void SetFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    std::memcpy(bytes.data() + at, &bits, sizeof(bits));
}

TEST(ReplayFile, DamagedFilesAreOneErrorNamingTheFileAndTheFault) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    };
    // Offset of the frame record: 5 + 4 + 15 = 24 bytes from the end. Its type byte is at `frame`
    // and its time step at `frame + 1` to `frame + 4`; the event follows at `frame + 5`, with the
    // key in its last two bytes, `frame + 7` and `frame + 8`.
    const size_t frame = SmallFile().size() - 24;
    // Cutting 16 bytes leaves 8 of the last 24: the whole frame and 3 of the event's 4 bytes.
    // Cutting 15 takes off just the end record. A step of 0.5 is a valid value, so only the check
    // sum can tell; the bad steps and the unknown key must be reported by their own messages, not
    // as a wrong sum.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "not a replay file"},
        {"another format", [](auto& b) { b[8] = 2; }, "replay format version 2; this build reads version 1"},
        {"cut in the header", [](auto& b) { b.resize(14); }, "truncated inside the header"},
        {"cut inside an event", [](auto& b) { b.resize(b.size() - 16); }, "ends inside a key after frame 1"},
        {"no end", [](auto& b) { b.resize(b.size() - 15); }, "after frame 1 (it has no end record)"},
        {"unknown record", [&](auto& b) { b[frame] = 'X'; }, "unknown record type 88 at byte"},
        {"step not a number", [&](auto& b) { SetFloat(b, frame + 1, std::nanf("")); },
         "is not a finite number"},
        {"step too long", [&](auto& b) { SetFloat(b, frame + 1, 1e6f); }, "a frame's time step of"},
        {"unknown key", [&](auto& b) { b[frame + 7] = b[frame + 8] = 0xff; }, "an unknown key 65535"},
        {"changed step", [&](auto& b) { SetFloat(b, frame + 1, 0.5f); }, "the check sum does not match"},
        {"bytes after the end", [](auto& b) { b.push_back(0); }, "bytes after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = SmallFile();
        c.damage(bytes);
        const fs::path file = TempFile("damaged");
        Put(file, bytes);
        try {
            ReadReplay(file);
            // Reached only if nothing was thrown. It doesn't leave the test, so the file is still
            // removed and the remaining cases run.
            ADD_FAILURE() << "read without an error";
        } catch (const ReplayError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so the message has
            // to begin with the file's path.
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        fs::remove(file);
    }
}

TEST(ReplayFile, EventsBeforeAnyFrameAMissingFileOrAFolderAreErrors) {
    const fs::path file = TempFile("early");
    {
        ReplayWriter writer(file, ReplayHeader{});
        // The writer takes an event before any frame without complaint; it is the reader that must
        // refuse it.
        writer.Event({Kind::ReleaseAll});
        writer.Finish("{}");
    }
    EXPECT_THROW(
        {
            try {
                ReadReplay(file);
            } catch (const ReplayError& error) {
                EXPECT_NE(std::string(error.what()).find("an input event before the first frame"),
                          std::string::npos);
                // Thrown again so that EXPECT_THROW sees the error after its text has been
                // checked.
                throw;
            }
        },
        ReplayError);
    fs::remove(file);
    // The file was just removed, so the same path now stands for a missing file.
    EXPECT_THROW(ReadReplay(file), ReplayError);
    EXPECT_THROW(ReadReplay(fs::temp_directory_path()), ReplayError);
}

}  // namespace
