#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// A sink for tests: installs itself for its lifetime and keeps every line.
class LogCapture : public LogSink {
public:
    struct Entry {
        LogLevel Level;
        std::string Message;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    int Count(LogLevel level) const;
    // True when some line of this level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { _entries.clear(); }
    // Lines of the given level, one per line, for readable test failures.
    std::string Dump(LogLevel level) const;

private:
    std::vector<Entry> _entries;
    LogSink* _previous;
};

}  // namespace engine
