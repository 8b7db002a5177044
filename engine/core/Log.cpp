/*
 * Counts log messages per level and sends them to the installed sink, or to stderr when there is
 * none. All state is static and shared by the whole program.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

LogSink* Log::_sink = nullptr;
LogLevel Log::_minimumLevel = LogLevel::Info;
std::array<int, 3> Log::_counts{};

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Counted before the filter, so Count includes messages below the minimum level.
    ++_counts[static_cast<size_t>(level)];
    if (level < _minimumLevel) return;
    if (_sink) {
        _sink->Write(level, message);
        return;
    }
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
}

// Returns the previous sink so that a caller can restore it later.
LogSink* Log::SetSink(LogSink* sink) {
    LogSink* previous = _sink;
    _sink = sink;
    return previous;
}

LogSink* Log::Sink() {
    return _sink;
}

void Log::SetMinimumLevel(LogLevel level) {
    _minimumLevel = level;
}

int Log::Count(LogLevel level) {
    return _counts[static_cast<size_t>(level)];
}

void Log::ResetCounts() {
    _counts = {};
}

}  // namespace engine
