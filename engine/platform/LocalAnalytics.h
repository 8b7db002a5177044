#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/IAnalyticsService.h"
#include "engine/platform/SqliteDatabase.h"

namespace engine {

struct AnalyticsEvent {
    int64_t Id = 0;
    std::string Session;
    // UTC, ISO 8601 with milliseconds.
    std::string Time;
    std::string Name;
};

// Keeps design events in an SQLite table in the data folder, one row per event with the session
// it belongs to; each Initialize starts a new session. Storage errors are logged, never thrown.
class LocalAnalytics final : public IAnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.db";

    void Initialize() override;
    void SendDesignEvent(std::string_view name) override;
    const std::string& Session() const { return _session; }

    // Every event stored in the data folder, oldest first; none when there is no file yet.
    static std::vector<AnalyticsEvent> ReadAll(const std::filesystem::path& dataFolder);

private:
    std::unique_ptr<SqliteDatabase> _database;
    std::string _session;
    bool _warnedUninitialized = false;
};

}  // namespace engine
