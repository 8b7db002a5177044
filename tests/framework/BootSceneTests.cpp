/*
 * The project is loaded into a headless world, which must reach the menu within three frames, with
 * player data present and no error logged.
 */
#include <gtest/gtest.h>

#include "app/ContentTypes.h"
#include "engine/core/Registry.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "framework/SaveExtension.h"
#include "tests/support/TestWorld.h"

namespace Veltrum {
namespace {

TEST(BootScene, StartsTheFrameworkAndEntersMenuHeadless) {
    engine::TestWorld world;
    RegisterContentTypes(engine::Registry::Instance());
    engine::DataFolder::Set(world.DataFolder());
    // Stored data is reset before the start, so that the expected MatchId of 1 does not depend on
    // an earlier test, and again at the end for the tests that follow.
    SaveExtension::Reset();
    ASSERT_EQ(engine::ProjectLoader::Load(world.GetEngine()), 0);
    world.GetEngine().AddModule(std::make_unique<engine::SceneManager>(world.GetEngine()));
    engine::ScriptedInput::Install(world.GetEngine());
    world.Step(3);
    // Stops the test here if no bootstrap came up, since the checks below go through its pointer.
    ASSERT_NE(Bootstrap::Instance(), nullptr);
    EXPECT_EQ(Bootstrap::Instance()->GetCurrentGamestateID(), GameStateID::Menu);
    EXPECT_EQ(Bootstrap::Instance()->GetPlayerData()->MatchId, 1);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0) << world.Logs().Dump(engine::LogLevel::Error);
    SaveExtension::Reset();
}

}  // namespace
}  // namespace Veltrum
