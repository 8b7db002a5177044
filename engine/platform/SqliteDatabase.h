#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteError : public std::runtime_error {
public:
    // The kinds of failure the store acts on differently.
    enum class Kind { Other, Busy, Damaged };

    explicit SqliteError(const std::string& what, Kind kind = Kind::Other)
        : std::runtime_error(what), _kind(kind) {}
    // From SQLite's result code: busy or locked, corrupt or not a database, anything else.
    static Kind KindOf(int resultCode);
    Kind GetKind() const { return _kind; }

private:
    Kind _kind;
};

// One SQLite database file in write-ahead-log mode, with every commit synced. Statements take
// their values through bound parameters only. A database another connection has locked is waited
// for up to BUSY_TIMEOUT_MS before a statement fails as busy.
class SqliteDatabase {
public:
    static constexpr int BUSY_TIMEOUT_MS = 1000;
    // The file name that opens a private database in memory.
    static constexpr const char* IN_MEMORY = ":memory:";

    class Statement {
    public:
        Statement(sqlite3* db, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Parameters are numbered from 1.
        Statement& Bind(int index, std::string_view text);
        Statement& Bind(int index, int64_t value);
        Statement& Bind(int index, double value);
        // Steps once; true while a row is available.
        bool Step();
        void Run();
        std::string Text(int column) const;
        int64_t Integer(int column) const;
        double Real(int column) const;
        void Reset();

    private:
        sqlite3* _db;
        sqlite3_stmt* _statement = nullptr;
    };

    // Throws SqliteError when the file cannot be opened or is not a database.
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without parameters (schema, pragmas).
    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql) { return Statement(_db, sql); }
    const std::filesystem::path& File() const { return _file; }

private:
    sqlite3* _db = nullptr;
    std::filesystem::path _file;
};

}  // namespace engine
