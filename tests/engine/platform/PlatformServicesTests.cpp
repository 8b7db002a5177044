/*
 * Checks the small platform services through what they leave behind: analytics events read back
 * from disk, vibration requests kept in a list, and web addresses passed to a function that stands
 * in for the system. Where input is refused, the tests on analytics and addresses also count the
 * warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibration.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

TEST(AnalyticsTest, EventsSurviveARestartInTheirSessions) {
    TestWorld world;
    DataFolder::Set(world.DataFolder());
    std::string firstSession;
    {
        LocalAnalytics analytics;
        // Sent before Initialize, so it is dropped. It accounts for the single warning counted at
        // the end and is missing from the three events read back.
        analytics.SendDesignEvent("too early");
        analytics.Initialize();
        firstSession = analytics.Session();
        analytics.SendDesignEvent("MATCH 1 START");
        analytics.SendDesignEvent("MATCH 1 RESULT. KD-1.5");
    }
    {
        // A second instance on the same folder plays the part of a restart: it adds to the stored
        // events under a new session.
        LocalAnalytics analytics;
        analytics.Initialize();
        analytics.SendDesignEvent("MATCH 2 START'); DROP TABLE design_events; --");
    }
    const std::vector<AnalyticsEvent> events = LocalAnalytics::ReadAll(world.DataFolder());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Name, "MATCH 1 START");
    EXPECT_EQ(events[1].Name, "MATCH 1 RESULT. KD-1.5");
    EXPECT_EQ(events[2].Name, "MATCH 2 START'); DROP TABLE design_events; --");
    EXPECT_EQ(events[0].Session, firstSession);
    EXPECT_EQ(events[1].Session, firstSession);
    EXPECT_NE(events[2].Session, firstSession);
    // The width is fixed: 10 for the date, 1 for the T, 8 for the time, 4 for the milliseconds and
    // 1 for the Z. That is why comparing the strings below also compares the times; equal ones are
    // allowed, as both events may fall in the same millisecond.
    EXPECT_EQ(events[0].Time.size(), 24u);  // 2024-05-01T12:00:00.000Z
    EXPECT_EQ(events[0].Time.back(), 'Z');
    EXPECT_LE(events[0].Time, events[2].Time);
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 1);
}

TEST(AnalyticsTest, NoStoreMeansNoEvents) {
    TestWorld world;
    EXPECT_TRUE(LocalAnalytics::ReadAll(world.DataFolder()).empty());
}

TEST(VibrationTest, RequestsAreRecordedWithTheirLengths) {
    Vibration vibration(false);
    EXPECT_FALSE(vibration.HasDevice());
    // Lengths of zero or less are not recorded, so two of the four requests remain. They are kept
    // even though there is no device.
    for (const int length : {40, 0, -5, 250}) vibration.Vibrate(length);
    EXPECT_EQ(vibration.Count(), 2);
    EXPECT_EQ(vibration.Lengths(), (std::vector<int>{40, 250}));
}

TEST(UrlOpenerTest, OnlyWebAddressesReachTheSystem) {
    TestWorld world;
    std::vector<std::string> opened;
    const UrlOpener opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"http://example.com?q=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=game", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"ftp://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(opener.Open(c.url), c.opens) << c.url;
    // Accepted addresses arrive exactly as written, capitals included.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "HTTP://example.com",
                                                "http://example.com?q=1"}));
    // One warning for each of the nine refused addresses, the empty one included.
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 9);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "only http and https"));
}

}  // namespace
}  // namespace engine
