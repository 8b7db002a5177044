#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStorage.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(KeyValueStorage, ValuesSurviveClosingAndReopening) {
    TestWorld world;
    DataFolder::Set(world.DataFolder());
    const std::string tricky = "{\"a\":\"it's\"}'); DROP TABLE entries; --";
    {
        KeyValueStorage storage;
        EXPECT_EQ(storage.File(), world.DataFolder() / KeyValueStorage::kFileName);
        EXPECT_FALSE(storage.HasKey("saveKey"));
        storage.SetText("saveKey", "first");
        storage.SetText("saveKey", tricky);
        storage.SetText("data_key", "kit");
        storage.SetText("gone", "soon");
        EXPECT_TRUE(storage.Delete("gone"));
        EXPECT_FALSE(storage.Delete("gone"));
        // Committed at once: a second connection sees it while the first is still open.
        EXPECT_EQ(KeyValueStorage(storage.File()).GetText("saveKey"), tricky);
    }
    const KeyValueStorage reopened;
    EXPECT_EQ(reopened.GetText("saveKey"), tricky);
    EXPECT_EQ(reopened.GetText("data_key"), "kit");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_THROW(reopened.GetText("gone"), std::out_of_range);
    EXPECT_EQ(reopened.GetText("gone", "fallback"), "fallback");
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0);
}

TEST(KeyValueStorage, AnUnreadableFileIsKeptAsideAndAFreshStoreIsUsed) {
    TestWorld world;
    const auto file = world.DataFolder() / "storage.db";
    const std::string garbage(8192, 'x');
    std::ofstream(file, std::ios::binary) << garbage;
    std::ofstream(world.DataFolder() / "storage.db-wal", std::ios::binary) << "stale log";

    KeyValueStorage storage(file);
    EXPECT_FALSE(storage.HasKey("saveKey"));
    storage.SetText("saveKey", "new");
    EXPECT_EQ(KeyValueStorage(file).GetText("saveKey"), "new");

    ASSERT_EQ(world.Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "cannot be read"))
        << world.Logs().Dump(LogLevel::Error);
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder())) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            aside.push_back(entry.path());
    }
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(ReadFile(aside[0]), garbage);
    EXPECT_EQ(ReadFile(aside[1]), "stale log");
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, aside[0].filename().string()));
}

}  // namespace
}  // namespace engine
