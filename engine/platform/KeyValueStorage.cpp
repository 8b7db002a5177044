#include "engine/platform/KeyValueStorage.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool HasDatabaseHeader(const std::filesystem::path& file) {
    static constexpr char kHeader[] = "SQLite format 3";
    char header[sizeof(kHeader)] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof(header));
    return in.gcount() == sizeof(header) && std::equal(header, header + sizeof(header), kHeader);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return file.parent_path() / (file.filename().string() + suffix);
}
}  // namespace

KeyValueStorage::KeyValueStorage() : KeyValueStorage(DataFolder::Path() / kFileName) {}

KeyValueStorage::KeyValueStorage(const std::filesystem::path& file) : _db(Open(file)) {}

std::unique_ptr<SqliteDatabase> KeyValueStorage::OpenChecked(const std::filesystem::path& file) {
    // SQLite drops a log file it cannot match to its database, so a file that is plainly not a
    // database is refused before SQLite sees it, and its log is kept with it.
    if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0 && !HasDatabaseHeader(file)) {
        throw SqliteError("not a database file");
    }
    auto db = std::make_unique<SqliteDatabase>(file);
    db->Execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    // A damaged page shows here rather than in the middle of a game.
    auto check = db->Prepare("PRAGMA quick_check");
    if (!check.Step() || check.Text(0) != "ok")
        throw SqliteError("the database is damaged: " + check.Text(0));
    return db;
}

std::unique_ptr<SqliteDatabase> KeyValueStorage::Open(const std::filesystem::path& file) {
    try {
        return OpenChecked(file);
    } catch (const SqliteError& error) {
        const std::filesystem::path aside = MoveAside(file);
        Log::Error("the stored data in " + file.string() + " cannot be read (" + error.what() +
                   "); it was kept as " + aside.string() + " and a new store was started");
    }
    return OpenChecked(file);
}

std::filesystem::path KeyValueStorage::MoveAside(const std::filesystem::path& file) {
    const std::string stamp = ".unreadable-" + Timestamp();
    std::string suffix = stamp;
    for (int n = 2; std::filesystem::exists(WithSuffix(file, suffix)); ++n)
        suffix = stamp + "-" + std::to_string(n);
    const std::filesystem::path aside = WithSuffix(file, suffix);
    std::filesystem::rename(file, aside);
    // The log and index files belong to the damaged database; a fresh one must not replay them.
    for (const char* part : {"-wal", "-shm"}) {
        const std::filesystem::path companion = WithSuffix(file, part);
        if (std::filesystem::exists(companion)) std::filesystem::rename(companion, WithSuffix(aside, part));
    }
    return aside;
}

bool KeyValueStorage::HasKey(std::string_view key) const {
    auto select = _db->Prepare("SELECT 1 FROM entries WHERE key = ?1");
    select.Bind(1, key);
    return select.Step();
}

std::string KeyValueStorage::GetText(std::string_view key) const {
    auto select = _db->Prepare("SELECT value FROM entries WHERE key = ?1");
    select.Bind(1, key);
    if (!select.Step()) throw std::out_of_range("no stored value has the key \"" + std::string(key) + "\"");
    return select.Text(0);
}

std::string KeyValueStorage::GetText(std::string_view key, std::string_view fallback) const {
    auto select = _db->Prepare("SELECT value FROM entries WHERE key = ?1");
    select.Bind(1, key);
    return select.Step() ? select.Text(0) : std::string(fallback);
}

void KeyValueStorage::SetText(std::string_view key, std::string_view value) {
    _db->Prepare(
           "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
           "excluded.value")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

bool KeyValueStorage::Delete(std::string_view key) {
    auto remove = _db->Prepare("DELETE FROM entries WHERE key = ?1 RETURNING 1");
    remove.Bind(1, key);
    const bool removed = remove.Step();
    while (remove.Step()) {
    }
    return removed;
}

}  // namespace engine
