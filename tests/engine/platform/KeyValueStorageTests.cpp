/*
 * Runs the key-value store against real files in a data folder made for each test. Values are
 * written through one connection and read back through another, so a pass means they reached the
 * disk. The remaining tests put something awkward in the file's way, such as garbage bytes, a
 * folder or a lock held by a second connection, and check three things: where the store then keeps
 * its values, what it logs, and what is left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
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
    // The store built without a path below takes its file from this folder, so the folder has to
    // be set first.
    DataFolder::Set(world.DataFolder());
    // The quote, bracket and semicolon would end an SQL string and start a new statement if the
    // value were pasted into the query text. It comes back unchanged only if it is handled purely
    // as data.
    const std::string tricky = "{\"a\":\"it's\"}'); DROP TABLE entries; --";
    {
        KeyValueStorage storage;
        EXPECT_EQ(storage.File(), world.DataFolder() / KeyValueStorage::FILE_NAME);
        EXPECT_FALSE(storage.HasKey("saveKey"));
        storage.SetText("saveKey", "first");
        // A second write to the same key replaces the first value; the reads below expect this
        // one.
        storage.SetText("saveKey", tricky);
        storage.SetText("data_key", "kit");
        storage.SetText("gone", "soon");
        EXPECT_TRUE(storage.Delete("gone"));
        // Delete reports whether the key was there, so repeating it gives false and does not
        // throw.
        EXPECT_FALSE(storage.Delete("gone"));
        // Committed at once: a second connection sees it while the first is still open.
        EXPECT_EQ(KeyValueStorage(storage.File()).GetText("saveKey"), tricky);
    }
    const KeyValueStorage reopened;
    EXPECT_EQ(reopened.GetText("saveKey"), tricky);
    EXPECT_EQ(reopened.GetText("data_key"), "kit");
    EXPECT_FALSE(reopened.HasKey("gone"));
    // Without a fallback a missing key throws; the overload with a second argument returns that
    // instead.
    EXPECT_THROW(reopened.GetText("gone"), std::out_of_range);
    EXPECT_EQ(reopened.GetText("gone", "fallback"), "fallback");
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0);
}

TEST(KeyValueStorage, AnUnreadableFileIsKeptAsideAndAFreshStoreIsUsed) {
    TestWorld world;
    const auto file = world.DataFolder() / "storage.db";
    // 8192 bytes of 'x' lack the header SQLite looks for, so the file has content but is no
    // database.
    const std::string garbage(8192, 'x');
    std::ofstream(file, std::ios::binary) << garbage;
    // SQLite keeps its write-ahead log under the database's name plus "-wal". A log left behind
    // would sit beside the fresh database, so it has to be moved away together with the file it
    // belongs to.
    std::ofstream(world.DataFolder() / "storage.db-wal", std::ios::binary) << "stale log";

    KeyValueStorage storage(file);
    EXPECT_FALSE(storage.HasKey("saveKey"));
    storage.SetText("saveKey", "new");
    EXPECT_EQ(KeyValueStorage(file).GetText("saveKey"), "new");

    // Two files are moved but only one error is logged, and it names the database's new file name.
    ASSERT_EQ(world.Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "cannot be read"))
        << world.Logs().Dump(LogLevel::Error);
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder())) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            aside.push_back(entry.path());
    }
    // A directory iterator promises no order. Sorting lets the checks below expect the database at
    // index 0 and its log at index 1.
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(ReadFile(aside[0]), garbage);
    EXPECT_EQ(ReadFile(aside[1]), "stale log");
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, aside[0].filename().string()));
}

// Holds the file the way another program does: its own connection, rollback journal, a lock.
class ForeignLock {
public:
    // The journal mode is set before the transaction begins, because SQLite does not switch into
    // or out of WAL inside one.
    ForeignLock(const std::filesystem::path& file, const char* journal, const char* begin) : _db(file) {
        _db.Execute(std::string("PRAGMA journal_mode=") + journal);
        _db.Execute(begin);
    }
    // Ends the transaction while the connection is still open; the member closes it afterwards.
    ~ForeignLock() { _db.Execute("ROLLBACK"); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

private:
    SqliteDatabase _db;
};

bool AnythingSetAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) return true;
    }
    return false;
}

TEST(KeyValueStorage, AFileThatCannotBeUsedNowIsLeftAloneAndTheGameStartsOnDefaults) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        bool inMemory;
        LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {"locked by another program",
         [](const std::filesystem::path& file) { KeyValueStorage(file).SetText("saveKey", "kept"); }, true,
         LogLevel::Error, "is locked by another program"},
        {"a folder in its place",
         [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "inside"); },
         true, LogLevel::Error,
         "cannot be opened (it is a folder, not a database file); the defaults are used"},
        {"zero bytes long", [](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary); },
         false, LogLevel::Warning, "was empty; a new store was started in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        const auto file = world.DataFolder() / "storage.db";
        c.spoil(file);
        // Spoiling the file may itself log, since the first case opens a store, so the count below
        // starts from nothing.
        world.Logs().Clear();
        {
            // Declared before the store, so it is destroyed after it: the file stays locked for
            // the store's whole life and is free again once this block ends.
            std::unique_ptr<ForeignLock> lock;
            // Only the first case's name begins with "locked". An exclusive transaction with a
            // rollback journal shuts out readers as well as writers, which WAL mode would not do.
            if (std::string(c.name).find("locked") == 0)
                lock = std::make_unique<ForeignLock>(file, "DELETE", "BEGIN EXCLUSIVE");
            KeyValueStorage storage(file);
            EXPECT_EQ(storage.InMemory(), c.inMemory);
            // This holds for the locked case too, although its file contains "saveKey": the store
            // in memory starts empty.
            EXPECT_FALSE(storage.HasKey("saveKey"));
            storage.SetText("other", "this run");
            EXPECT_EQ(storage.GetText("other"), "this run");
        }
        EXPECT_EQ(world.Logs().Count(LogLevel::Error) + world.Logs().Count(LogLevel::Warning), 1)
            << world.Logs().Dump(LogLevel::Info);
        EXPECT_TRUE(world.Logs().Contains(c.level, c.line)) << world.Logs().Dump(LogLevel::Info);
        EXPECT_TRUE(world.Logs().Contains(c.level, file.string()));
        EXPECT_FALSE(AnythingSetAside(world.DataFolder()));
        // Only the locked case gets in here: the folder is not a regular file, and the empty file
        // is not run in memory.
        if (c.inMemory && std::filesystem::is_regular_file(file)) {
            // The healthy file is as it was: this run wrote nothing to it.
            const KeyValueStorage later(file);
            EXPECT_EQ(later.GetText("saveKey"), "kept");
            EXPECT_FALSE(later.HasKey("other"));
        }
    }
}

TEST(KeyValueStorage, AFileThatCouldNotBeOpenedIsTriedAgainAtTheNextWrite) {
    TestWorld world;
    const auto file = world.DataFolder() / "storage.db";
    std::filesystem::create_directories(file);
    KeyValueStorage storage(file);
    // The folder is still in the way, so this write stays in memory.
    storage.SetText("saveKey", "first");
    EXPECT_TRUE(storage.InMemory());
    // Removes the folder, which works because it is empty. The next write can then create the
    // file, and it must carry "first" over along with its own value.
    std::filesystem::remove(file);
    storage.SetText("data_key", "second");
    EXPECT_FALSE(storage.InMemory());
    const KeyValueStorage reopened(file);
    EXPECT_EQ(reopened.GetText("saveKey"), "first");
    EXPECT_EQ(reopened.GetText("data_key"), "second");
}

TEST(KeyValueStorage, AWriteThatStaysBlockedNamesTheKeyAndTheFile) {
    TestWorld world;
    const auto file = world.DataFolder() / "storage.db";
    KeyValueStorage storage(file);
    // The store is opened first, so it already uses the file. In WAL mode an immediate transaction
    // blocks other writers but lets readers through, so it is the write below that fails.
    const ForeignLock writer(file, "WAL", "BEGIN IMMEDIATE");
    try {
        storage.SetText("saveKey", "blocked");
        FAIL() << "the write went through a held lock";
    } catch (const SqliteError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot store \"saveKey\" in " + file.string()),
                  std::string::npos)
            << error.what();
    }
}

TEST(KeyValueStorage, ADataFolderThatCannotBeMadeIsTakenAndItsStoreRunsInMemory) {
    TestWorld world;
    // The data folder is shared by the whole process, so the old one is remembered here and put
    // back at the end.
    const std::filesystem::path before = DataFolder::Path();
    const auto file = world.DataFolder() / "a-file";
    // A regular file stands where a parent folder would be needed, so "a-file/data" cannot be
    // created.
    std::ofstream(file) << "not a folder";
    EXPECT_NO_THROW(DataFolder::Set(file / "data"));
    {
        KeyValueStorage storage(DataFolder::Path() / "storage.db");
        EXPECT_TRUE(storage.InMemory());
        storage.SetText("saveKey", "this run");
        EXPECT_EQ(storage.GetText("saveKey"), "this run");
    }
    DataFolder::Set(before);
}

}  // namespace
}  // namespace engine
