#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/SqliteDatabase.h"

namespace engine {

// Text values by key in one SQLite file. Every SetText and Delete is durable when it returns
// (write-ahead log, full sync). Stored data is never deleted, and the game always has a store:
// - a file SQLite reports as damaged or not a database is moved aside under a timestamped name,
//   an error is logged, and a fresh store is started in its place;
// - a file another program keeps locked is left alone for the whole run: the store lives in
//   memory, starting empty, and an error says so;
// - a file that cannot be opened at all (a folder in its place, a read-only data folder) is
//   named in one error line; the store lives in memory, and each write tries the file again and
//   moves everything written so far into it once it opens.
class KeyValueStorage {
public:
    static constexpr const char* FILE_NAME = "storage.db";

    // The store in DataFolder::Path().
    KeyValueStorage();
    explicit KeyValueStorage(const std::filesystem::path& file);

    bool HasKey(std::string_view key) const;
    // Throws std::out_of_range when the key is not stored.
    std::string GetText(std::string_view key) const;
    std::string GetText(std::string_view key, std::string_view fallback) const;
    // Throws SqliteError naming the key and the file when the value cannot be stored.
    void SetText(std::string_view key, std::string_view value);
    // True when the key was stored.
    bool Delete(std::string_view key);

    // The file the store belongs in, whether or not it is in use.
    const std::filesystem::path& File() const { return _file; }
    // True while the values live in memory only (the file is locked or cannot be opened).
    bool InMemory() const { return _mode != Mode::File; }

private:
    enum class Mode { File, Locked, Unavailable };

    void Open();
    void OpenInMemory(Mode mode);
    void RetryFile();
    static std::unique_ptr<SqliteDatabase> OpenChecked(const std::filesystem::path& file);
    static std::filesystem::path MoveAside(const std::filesystem::path& file);

    std::filesystem::path _file;
    Mode _mode = Mode::File;
    std::unique_ptr<SqliteDatabase> _db;
};

}  // namespace engine
