#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/SqliteDatabase.h"

namespace engine {

// Text values by key in one SQLite file. Every SetText and Delete is durable when it returns
// (write-ahead log, full sync). A file that cannot be opened or read is moved aside under a
// timestamped name, an error is logged, and a fresh store is used: stored data is never deleted.
class KeyValueStorage {
public:
    static constexpr const char* kFileName = "storage.db";

    // The store in DataFolder::Path().
    KeyValueStorage();
    explicit KeyValueStorage(const std::filesystem::path& file);

    bool HasKey(std::string_view key) const;
    // Throws std::out_of_range when the key is not stored.
    std::string GetText(std::string_view key) const;
    std::string GetText(std::string_view key, std::string_view fallback) const;
    void SetText(std::string_view key, std::string_view value);
    // True when the key was stored.
    bool Delete(std::string_view key);

    const std::filesystem::path& File() const { return _db->File(); }

private:
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file);
    static std::unique_ptr<SqliteDatabase> OpenChecked(const std::filesystem::path& file);
    static std::filesystem::path MoveAside(const std::filesystem::path& file);

    std::unique_ptr<SqliteDatabase> _db;
};

}  // namespace engine
