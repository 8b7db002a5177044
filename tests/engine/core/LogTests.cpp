/*
 * Checks that a LogCapture sorts lines by level while in scope and hands back the earlier sink
 * when it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

namespace engine {

TEST(Log, CaptureKeepsLinesByLevelAndRestoresThePreviousSink) {
    LogSink* before = Log::Sink();
    {
        LogCapture capture;
        Log::Info("hello");
        Log::Error("broken thing");
        EXPECT_EQ(capture.Count(LogLevel::Info), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken"));
        EXPECT_FALSE(capture.Contains(LogLevel::Warning, "broken"));
    }
    EXPECT_EQ(Log::Sink(), before);
}

}  // namespace engine
