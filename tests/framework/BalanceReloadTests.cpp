/*
 * A series of balance files is saved into a watched content folder, and after each save the test
 * checks the record that was loaded at the start and the one log entry it caused. The cases build
 * on each other: a refused file must leave the values of the last accepted one. The content folder
 * and the asset cache are shared by the whole process, so both are put back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Assets.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentWatch.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameBalance.h"
#include "tests/framework/FrameworkFixture.h"

namespace Veltrum::testing {
namespace {

// Every part holds the one balance record, so a saved balance file must change that record,
// whole or not at all.
TEST(BalanceReload, ASavedBalanceFileRewritesTheLiveRecordOrLeavesItWhole) {
    engine::TestWorld world;
    RegisterTestTypes();
    const auto folder = world.DataFolder() / "content";
    std::filesystem::create_directories(folder / "resources");
    // The temporary stream closes at the end of the statement, so the text is completely on disk
    // before the world steps again.
    const auto write = [&](const std::string& text) {
        std::ofstream(folder / "resources" / "Balance.json") << text;
    };
    write(R"({"type": "GameBalance", "MatchTime": 180, "PlayerRunSpeed": 8.0})");
    const auto previous = engine::ContentFolder::Path();
    engine::ContentFolder::Set(folder);
    auto scenes = std::make_unique<engine::SceneManager>(world.GetEngine());
    // Watching has to be switched on before the move below, which hands the manager to the engine
    // and leaves `scenes` empty.
    scenes->WatchContent();
    world.GetEngine().AddModule(std::move(scenes));
    const auto balance = engine::Assets::Instance().Load<GameBalance>("data:Balance");

    struct Case {
        const char* text;
        int matchTime;
        float runSpeed;
        engine::LogLevel level;
        const char* log;
    };
    using engine::LogLevel;
    // The wrong type and the cut-off text both carry a MatchTime of 60, yet 90 must stay: nothing
    // is applied until the whole file is accepted. The cut-off text has 40 characters, hence the
    // error at column 41. The last file leaves PlayerRunSpeed out and it becomes 0, not 9.5, since
    // an accepted file replaces the whole record.
    for (const Case& c :
         {Case{R"({"type": "GameBalance", "MatchTime": 90, "PlayerRunSpeed": 9.5})", 90, 9.5f, LogLevel::Info,
               "content changed: resources/Balance.json (data:Balance); updated data:Balance in place"},
          Case{R"({"type": "GameBalance", "MatchTime": 60, "PlayerRunSpeed": "fast"})", 90, 9.5f,
               LogLevel::Error, "PlayerRunSpeed: expected a number"},
          Case{R"({"type": "GameBalance", "MatchTime": 60,)", 90, 9.5f, LogLevel::Error,
               "parse error at line 1, column 41"},
          Case{R"({"type": "GameConfig"})", 90, 9.5f, LogLevel::Error,
               "names another kind than the record in use"},
          Case{R"({"type": "GameBalance", "MatchTime": 45})", 45, 0.0f, LogLevel::Info,
               "updated data:Balance in place"}}) {
        SCOPED_TRACE(c.text);
        world.Logs().Clear();
        write(c.text);
        // Changes are found by polling, so several intervals pass to make sure that the save is
        // noticed.
        world.StepSeconds(3 * engine::ContentWatch::POLL_INTERVAL);
        // Loading again must give the same object, because holders keep their pointer across a
        // reload.
        EXPECT_EQ(engine::Assets::Instance().Load<GameBalance>("data:Balance"), balance);
        EXPECT_EQ(balance->MatchTime, c.matchTime);
        EXPECT_FLOAT_EQ(balance->PlayerRunSpeed, c.runSpeed);
        EXPECT_EQ(world.Logs().Entries().size(), 1u) << world.Logs().Dump(LogLevel::Error);
        EXPECT_TRUE(world.Logs().Contains(c.level, c.log))
            << world.Logs().Dump(LogLevel::Error) << world.Logs().Dump(LogLevel::Info);
    }
    engine::ContentFolder::Set(previous);
    engine::Assets::Instance().ClearCache();
}

}  // namespace
}  // namespace Veltrum::testing
