/*
 * Writes named events to an SQLite table and reads them back. Initialize opens the database and
 * picks a session id, which SendDesignEvent then stores with the UTC time and the name in each
 * row; until an Initialize succeeds, events are dropped. ReadAll is independent of that state and
 * opens its own connection to the file in the given folder.
 */
#include "engine/platform/LocalAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS design_events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, session TEXT NOT NULL, time TEXT NOT NULL, name TEXT NOT NULL)";

std::string NewSessionId() {
    std::random_device entropy;
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const uint64_t bits = (static_cast<uint64_t>(entropy()) << 32 | entropy()) ^ now;
    // Sixteen hexadecimal digits, padded with leading zeros, plus the closing zero byte.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part below one second: a count ending in 5042 gives 42, printed as
    // .042.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

void LocalAnalytics::Initialize() {
    try {
        // Held in a local until the table exists, so a failure leaves _database and _session as
        // they were.
        auto database = std::make_unique<SqliteDatabase>(DataFolder::Path() / FILE_NAME);
        database->Execute(SCHEMA);
        _database = std::move(database);
        _session = NewSessionId();
    } catch (const std::exception& error) {
        Log::Error(std::string("Analytics: cannot open the event store: ") + error.what());
    }
}

void LocalAnalytics::SendDesignEvent(std::string_view name) {
    if (!_database) {
        // Logged once per object, so a game that sends many events does not flood the log.
        if (!_warnedUninitialized) Log::Warning("Analytics: events before a working Initialize are dropped");
        _warnedUninitialized = true;
        return;
    }
    try {
        _database->Prepare("INSERT INTO design_events (session, time, name) VALUES (?1, ?2, ?3)")
            .Bind(1, _session)
            .Bind(2, UtcNow())
            .Bind(3, name)
            .Run();
    } catch (const std::exception& error) {
        Log::Error(std::string("Analytics: event '") + std::string(name) +
                   "' was not stored: " + error.what());
    }
}

std::vector<AnalyticsEvent> LocalAnalytics::ReadAll(const std::filesystem::path& dataFolder) {
    std::vector<AnalyticsEvent> events;
    const std::filesystem::path file = dataFolder / FILE_NAME;
    // Checked first because opening a missing file would create it.
    if (!std::filesystem::exists(file)) return events;
    SqliteDatabase database(file);
    // Makes the query below valid for a file that has no table yet; it then yields no events.
    database.Execute(SCHEMA);
    auto query = database.Prepare("SELECT id, session, time, name FROM design_events ORDER BY id");
    while (query.Step()) events.push_back({query.Integer(0), query.Text(1), query.Text(2), query.Text(3)});
    return events;
}

}  // namespace engine
