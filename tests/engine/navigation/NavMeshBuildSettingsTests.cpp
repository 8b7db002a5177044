/*
 * Checks how mesh build settings are read from JSON: given keys override the defaults, and
 * unusable content throws.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {
namespace {

TEST(NavMeshBuildSettingsTest, ReadsGivenKeysAndKeepsDefaultsForTheRest) {
    const NavMeshBuildSettings settings = NavMeshBuildSettings::FromJson(
        Json::parse(R"({"agentRadius": 0.3, "agentSlope": 30, "cellSize": 0.1})"));
    EXPECT_FLOAT_EQ(settings.AgentRadius, 0.3f);
    EXPECT_FLOAT_EQ(settings.AgentSlope, 30.0f);
    EXPECT_FLOAT_EQ(settings.CellSize, 0.1f);
    // Compared with a default object instead of a number, so changing the default does not break
    // the test.
    EXPECT_FLOAT_EQ(settings.AgentHeight, NavMeshBuildSettings{}.AgentHeight);
}

TEST(NavMeshBuildSettingsTest, RejectsContentItCannotUse) {
    // Covers a non-object, a wrong type, an unknown key and values at or past their limits.
    for (const char* text : {R"([1, 2])", R"({"agentRadius": "wide"})", R"({"radius": 0.5})",
                             R"({"cellSize": 0})", R"({"agentSlope": 90})", R"({"agentHeight": -1})"}) {
        EXPECT_THROW(NavMeshBuildSettings::FromJson(Json::parse(text)), ContentError) << text;
    }
}

}  // namespace
}  // namespace engine
