/*
 * Checks that creating the initializer component is enough to make analytics work: an event sent
 * straight afterwards, with no frame stepped, can be read back from disk.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAnalytics.h"
#include "services/Analytics.h"
#include "services/AnalyticsInitializer.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(AnalyticsInitializerTest, CreatingItStartsTheServiceSoEventsAreStored) {
    engine::TestWorld world;
    // Set before the component exists, so that the event lands in the world's temporary folder,
    // where it is read back.
    engine::DataFolder::Set(world.DataFolder());
    world.CreateObject("Analytics")->AddComponent<AnalyticsInitializer>();
    Analytics::SendDesignEvent("MATCH 1 START");
    const auto events = engine::LocalAnalytics::ReadAll(world.DataFolder());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "MATCH 1 START");
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0);
}

}  // namespace
