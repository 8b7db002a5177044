#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// The console report of a benchmark program, with every benchmark that logged an error line
// marked as failed: a figure taken while errors are thrown and logged measures the failure, not
// the work. While it exists it also passes the log's lines on to stderr (the first few errors of
// each benchmark) and keeps the first error of each benchmark for its report.
class LoggedErrorReporter : public benchmark::ConsoleReporter, private engine::LogSink {
public:
    // Error lines of one benchmark passed on to stderr; the rest are only counted.
    static constexpr int ERRORS_SHOWN = 3;

    LoggedErrorReporter();
    ~LoggedErrorReporter() override;
    LoggedErrorReporter(const LoggedErrorReporter&) = delete;
    LoggedErrorReporter& operator=(const LoggedErrorReporter&) = delete;

    void ReportRuns(const std::vector<Run>& runs) override;
    int FailedCount() const { return _failed; }

private:
    void Write(engine::LogLevel level, std::string_view message) override;

    engine::LogSink* _previous;
    // Error lines counted by the log when the last benchmark was reported; lines caught by a
    // benchmark's own sink count too.
    int _errorsReported;
    std::string _firstError;
    int _errorsShown = 0;
    int _failed = 0;
};
