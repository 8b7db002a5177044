/*
 * Turns SQLite failures into SqliteError, carrying SQLite's message and a kind the caller can
 * branch on. The constructor opens the connection and probes it; statements borrow that
 * connection, take bound values, are stepped row by row and then reset for reuse. Statements must
 * be destroyed before their connection, because sqlite3_close refuses while one is unfinalized.
 */
#include "engine/platform/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

namespace {
// Reads the message and code of the connection's last failed call, so it has to run before any
// other call on it. A null handle has neither and is reported as out of memory.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    if (!db) throw SqliteError(what + ": out of memory");
    throw SqliteError(what + ": " + sqlite3_errmsg(db), SqliteError::KindOf(sqlite3_errcode(db)));
}
}  // namespace

SqliteError::Kind SqliteError::KindOf(int resultCode) {
    // The low byte is the primary code, so extended codes fall in with their family: 261 & 0xff is
    // 5, SQLITE_BUSY.
    switch (resultCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Kind::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Kind::Damaged;
        default:
            return Kind::Other;
    }
}

SqliteDatabase::Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK) {
        Fail(db, "cannot prepare \"" + std::string(sql) + "\"");
    }
}

SqliteDatabase::Statement::~Statement() {
    sqlite3_finalize(_statement);
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away before the statement is stepped.
    if (sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail(_db, "cannot bind parameter " + std::to_string(index));
    }
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) {
        Fail(_db, "cannot bind parameter " + std::to_string(index));
    }
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(_statement, index, value) != SQLITE_OK) {
        Fail(_db, "cannot bind parameter " + std::to_string(index));
    }
    return *this;
}

bool SqliteDatabase::Statement::Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(_db, "statement failed");
}

void SqliteDatabase::Statement::Run() {
    // Rows are discarded. The reset afterwards also clears the bindings, so values must be bound
    // again before the next run.
    while (Step()) {
    }
    Reset();
}

std::string SqliteDatabase::Statement::Text(int column) const {
    // Fetched before the byte count, since the fetch may convert the value and change its length.
    // The count keeps embedded zero bytes; an SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_statement, column)))
                : std::string();
}

int64_t SqliteDatabase::Statement::Integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double SqliteDatabase::Statement::Real(int column) const {
    return sqlite3_column_double(_statement, column);
}

void SqliteDatabase::Statement::Reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) : _file(file) {
    const int opened =
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open can still leave a handle that holds the error text and must be closed, so
        // the message is copied first.
        const std::string message = "cannot open " + file.string() + ": " + sqlite3_errmsg(_db);
        sqlite3_close(_db);
        throw SqliteError(message, SqliteError::KindOf(opened));
    }
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
    try {
        // Reading the schema proves the file is a database; a damaged file fails here.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        sqlite3_close(_db);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(_db);
}

void SqliteDatabase::Execute(std::string_view sql) {
    char* error = nullptr;
    const int result = sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw SqliteError("cannot run \"" + std::string(sql) + "\" on " + _file.string() + ": " + message,
                          SqliteError::KindOf(result));
    }
}

}  // namespace engine
