#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Receives every line written through Log. Only one sink is installed at a time.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The engine's and the game's log. Lines go to the installed sink, or to stderr without one.
// Counts per level are kept for run summaries.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Returns the sink that was installed before.
    static LogSink* SetSink(LogSink* sink);
    static LogSink* Sink();

    // Lines below this level are dropped before they reach the sink (they are still counted).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel() { return _minimumLevel; }

    static int Count(LogLevel level);
    static void ResetCounts();

private:
    static LogSink* _sink;
    static LogLevel _minimumLevel;
    static std::array<int, 3> _counts;
};

}  // namespace engine
