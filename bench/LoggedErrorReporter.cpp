/*
 * Decides from the log's running error total, not from the lines it receives, whether a benchmark
 * failed. Write collects the text between two reports, and ReportRuns uses it and starts afresh.
 */
#include "bench/LoggedErrorReporter.h"

#include <unistd.h>

#include <cstdio>

LoggedErrorReporter::LoggedErrorReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      _previous(engine::Log::SetSink(this)),
      _errorsReported(engine::Log::Count(engine::LogLevel::Error)) {}

LoggedErrorReporter::~LoggedErrorReporter() {
    engine::Log::SetSink(_previous);
}

void LoggedErrorReporter::Write(engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Error) {
        if (_firstError.empty()) _firstError = message;
        // The count in the report says how many there were; a few show what they are.
        if (++_errorsShown > ERRORS_SHOWN) return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", engine::LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void LoggedErrorReporter::ReportRuns(const std::vector<Run>& runs) {
    const int total = engine::Log::Count(engine::LogLevel::Error);
    // With 5 errors at the last report and 7 now, 2 belong to these runs.
    const int errors = total - _errorsReported;
    _errorsReported = total;
    if (errors == 0) {
        ConsoleReporter::ReportRuns(runs);
        return;
    }
    ++_failed;
    std::string message = std::to_string(errors) + " error line(s) logged";
    // Empty when the errors went to another sink, in which case only their number is reported.
    if (!_firstError.empty()) message += ", the first: " + _firstError;
    _firstError.clear();
    _errorsShown = 0;
    // The runs arrive const, so the failure is marked on copies.
    std::vector<Run> failed = runs;
    for (Run& run : failed) {
        run.error_occurred = true;
        run.error_message = message;
    }
    ConsoleReporter::ReportRuns(failed);
}
