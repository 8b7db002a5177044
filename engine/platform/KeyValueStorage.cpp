/*
 * Stores text by key in an SQLite table and carries on when the file cannot be used. Given a path,
 * the constructor goes through OpenChecked, which tests the file before and after SQLite opens it;
 * a damaged file is renamed and replaced, while other failures end in an in-memory database with
 * the same table. Reads and writes go to whichever database _db holds. _mode remembers how that
 * came about, and SetText consults it to decide whether RetryFile should first try to move the
 * in-memory entries into the file.
 */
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

// The array size counts the closing zero byte, so 16 bytes are compared, just as the header in the
// file format ends in a zero byte. A shorter file fails the gcount test.
bool HasDatabaseHeader(const std::filesystem::path& file) {
    static constexpr char HEADER[] = "SQLite format 3";
    char header[sizeof(HEADER)] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof(header));
    return in.gcount() == sizeof(header) && std::equal(header, header + sizeof(header), HEADER);
}

// Appends to the whole file name, extension included: storage.db with -wal gives storage.db-wal,
// the name SQLite uses for its log.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return file.parent_path() / (file.filename().string() + suffix);
}

std::filesystem::path DefaultFile() {
    try {
        return DataFolder::Path() / KeyValueStorage::FILE_NAME;
    } catch (const std::exception& error) {
        Log::Error(std::string("no data folder for the stored data (") + error.what() +
                   "); the defaults are used and nothing is saved");
        return {};
    }
}

const char* Schema() {
    return "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
}

void Upsert(SqliteDatabase& db, std::string_view key, std::string_view value) {
    db.Prepare(
          "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
          "excluded.value")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

}  // namespace

KeyValueStorage::KeyValueStorage() : KeyValueStorage(DefaultFile()) {}

KeyValueStorage::KeyValueStorage(const std::filesystem::path& file) : _file(file) {
    if (_file.empty()) {
        // Locked rather than Unavailable, because SetText retries the file in Unavailable mode and
        // here there is no path to retry.
        OpenInMemory(Mode::Locked);
        return;
    }
    Open();
}

std::unique_ptr<SqliteDatabase> KeyValueStorage::OpenChecked(const std::filesystem::path& file) {
    if (std::filesystem::is_directory(file)) throw SqliteError("it is a folder, not a database file");
    // SQLite drops a log file it cannot match to its database, so a file that is plainly not a
    // database is refused before SQLite sees it, and its log is kept with it.
    const bool empty = std::filesystem::exists(file) && std::filesystem::file_size(file) == 0;
    // A missing or zero-length file passes, since SQLite starts a new database in either.
    if (std::filesystem::exists(file) && !empty && !HasDatabaseHeader(file)) {
        throw SqliteError("not a database file", SqliteError::Kind::Damaged);
    }
    auto db = std::make_unique<SqliteDatabase>(file);
    db->Execute(Schema());
    // A damaged page shows here rather than in the middle of a game.
    auto check = db->Prepare("PRAGMA quick_check");
    if (!check.Step() || check.Text(0) != "ok")
        throw SqliteError("the database is damaged: " + check.Text(0), SqliteError::Kind::Damaged);
    if (empty)
        Log::Warning("the stored data file " + file.string() + " was empty; a new store was started in it");
    return db;
}

// The inner try deals with a damaged file; the outer one takes what is left: a rethrown error, a
// failed rename in MoveAside or a failure of the second OpenChecked. Those end in memory, so _db
// is set once this returns.
void KeyValueStorage::Open() {
    try {
        try {
            _db = OpenChecked(_file);
            return;
        } catch (const SqliteError& error) {
            // Damage alone justifies moving the file; a busy or unopenable one may hold good data,
            // so it goes to the outer handlers.
            if (error.GetKind() != SqliteError::Kind::Damaged) throw;
            const std::filesystem::path aside = MoveAside(_file);
            Log::Error("the stored data in " + _file.string() + " cannot be read (" + error.what() +
                       "); it was kept as " + aside.string() + " and a new store was started");
        }
        _db = OpenChecked(_file);
    } catch (const SqliteError& error) {
        if (error.GetKind() == SqliteError::Kind::Busy) {
            Log::Error("the stored data in " + _file.string() + " is locked by another program (" +
                       error.what() + "); this run uses the defaults in memory and leaves the file alone");
            OpenInMemory(Mode::Locked);
        } else {
            Log::Error("the stored data in " + _file.string() + " cannot be opened (" + error.what() +
                       "); the defaults are used and saving is tried again at the next save");
            OpenInMemory(Mode::Unavailable);
        }
    } catch (const std::filesystem::filesystem_error& error) {
        Log::Error("the stored data in " + _file.string() + " cannot be opened (" + error.code().message() +
                   "); the defaults are used and saving is tried again at the next save");
        OpenInMemory(Mode::Unavailable);
    }
}

void KeyValueStorage::OpenInMemory(Mode mode) {
    _mode = mode;
    _db = std::make_unique<SqliteDatabase>(SqliteDatabase::IN_MEMORY);
    _db->Execute(Schema());
}

void KeyValueStorage::RetryFile() {
    std::unique_ptr<SqliteDatabase> db;
    try {
        db = OpenChecked(_file);
        // What this run wrote so far is newer than the file; a value the file held for the same
        // key, which this run could not read, is kept beside it.
        const std::string kept = ".kept-" + Timestamp();
        // Takes the write lock up front and makes the copy all or nothing. If a later step throws,
        // db is destroyed with its transaction open, SQLite rolls it back, and _db still has the
        // entries.
        db->Execute("BEGIN IMMEDIATE");
        auto rows = _db->Prepare("SELECT key, value FROM entries");
        while (rows.Step()) {
            const std::string key = rows.Text(0);
            auto old = db->Prepare("SELECT value FROM entries WHERE key = ?1");
            old.Bind(1, key);
            // With lives = 3 in memory and lives = 5 in the file, the 5 is stored under
            // "lives.kept-" plus the stamp, then lives becomes 3. Equal values make no extra
            // entry. This must come before the next line overwrites the old value.
            if (old.Step() && old.Text(0) != rows.Text(1)) Upsert(*db, key + kept, old.Text(0));
            Upsert(*db, key, rows.Text(1));
        }
        db->Execute("COMMIT");
    } catch (const std::exception&) {
        return;  // the write goes to memory; the next save tries again
    }
    _db = std::move(db);
    _mode = Mode::File;
    Log::Info("the stored data is saved in " + _file.string() + " again");
}

std::filesystem::path KeyValueStorage::MoveAside(const std::filesystem::path& file) {
    const std::string stamp = ".unreadable-" + Timestamp();
    std::string suffix = stamp;
    // Two moves within one second share a stamp, so the later one gets "-2" added, the next "-3",
    // instead of replacing the earlier file.
    for (int n = 2; std::filesystem::exists(WithSuffix(file, suffix)); ++n)
        suffix = stamp + "-" + std::to_string(n);
    const std::filesystem::path aside = WithSuffix(file, suffix);
    std::filesystem::rename(file, aside);
    // The log and index files belong to the damaged database; a fresh one must not replay them.
    for (const char* part : {"-wal", "-shm"}) {
        // The companions are named after the moved database, so SQLite still finds the log if that
        // database is opened later.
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
    // Done before the write, so that this value goes straight into the file if it opens now.
    if (_mode == Mode::Unavailable) RetryFile();
    try {
        Upsert(*_db, key, value);
    } catch (const SqliteError& error) {
        throw SqliteError(
            "cannot store \"" + std::string(key) + "\" in " + _file.string() + ": " + error.what(),
            error.GetKind());
    }
}

bool KeyValueStorage::Delete(std::string_view key) {
    auto remove = _db->Prepare("DELETE FROM entries WHERE key = ?1 RETURNING 1");
    remove.Bind(1, key);
    const bool removed = remove.Step();
    // The key is the primary key, so at most one row comes back. Stepping to the end lets SQLite
    // finish the statement and commit the deletion.
    while (remove.Step()) {
    }
    return removed;
}

}  // namespace engine
