/*
 * Collects log lines in memory by installing itself as the sink and putting the earlier sink back
 * on destruction, so captures that overlap must end in the reverse order of their creation.
 */
#include "engine/core/LogCapture.h"

namespace engine {

LogCapture::LogCapture() : _previous(Log::SetSink(this)) {}

LogCapture::~LogCapture() {
    Log::SetSink(_previous);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    // The text is copied into a string because the view may not outlive this call.
    _entries.push_back({level, std::string(message)});
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const Entry& entry : _entries) count += entry.Level == level ? 1 : 0;
    return count;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Entry& entry : _entries) {
        if (entry.Level == level && entry.Message.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string LogCapture::Dump(LogLevel level) const {
    std::string out;
    for (const Entry& entry : _entries) {
        if (entry.Level != level) continue;
        out += entry.Message;
        out += '\n';
    }
    return out;
}

}  // namespace engine
