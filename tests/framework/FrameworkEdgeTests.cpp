/*
 * Corner cases of the framework are checked here: several bootstraps in one or two scenes, camera
 * scaling with sizes that give no usable ratio, and a state machine whose values may be zero. The
 * table-driven tests build a new world for each row, so objects and log entries do not carry over.
 * Screen size is shared by the whole process, so the camera test sets it back after its last row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "framework/Bootstrap.h"
#include "framework/CameraInstaller.h"
#include "framework/FSMProcessor.h"
#include "framework/FrameworkRegistration.h"
#include "framework/GameStateID.h"
#include "tests/support/TestWorld.h"

namespace Veltrum {
namespace {

// Bootstraps placed the way a scene load places them: built outside any scene, then put into
// one together, each root activated in file order.
struct BootstrapCase {
    std::vector<std::string> firstScene;
    // Left empty when the case has only one scene.
    std::vector<std::string> laterScene;
    std::string winner;
    std::vector<std::string> removed;
};

// Builds one root per name and puts them all into a new scene in a single call. The order of the
// names is the order of creation, which decides the winner within a scene.
std::vector<engine::GameObject*> Place(engine::Engine& engine, const std::vector<std::string>& names,
                                       const std::string& sceneName) {
    std::vector<engine::GameObject*> roots;
    for (const std::string& name : names) {
        // A template belongs to no scene, so its bootstrap does not compete for the instance until
        // PlaceInScene activates the root.
        engine::GameObject* root = engine.CreateTemplate(name);
        root->AddComponent<Bootstrap>();
        // A framework root carries its parts below it; they must survive with it.
        engine.CreateObject(name + " part", root->GetTransform(), nullptr);
        roots.push_back(root);
    }
    // The roots go in together, because bootstraps that share a scene follow another rule than one
    // arriving with a later scene.
    engine.PlaceInScene(roots, engine.CreateScene(sceneName));
    return roots;
}

TEST(Bootstrap, OfSeveralInOneSceneTheFirstCreatedWinsAndALaterSceneReplacesIt) {
    RegisterFrameworkComponents(engine::Registry::Instance());
    // Within a scene the first bootstrap stays, but one from a later scene replaces it. In the
    // last row Stray goes when the first scene is placed and Framework goes when Later arrives,
    // which makes two errors.
    const BootstrapCase cases[] = {
        {{"Framework", "Stray"}, {}, "Framework", {"Stray"}},
        {{"Framework", "Stray", "Other Stray"}, {}, "Framework", {"Stray", "Other Stray"}},
        {{"Framework"}, {"Later"}, "Later", {"Framework"}},
        {{"Framework", "Stray"}, {"Later"}, "Later", {"Stray", "Framework"}},
    };
    for (const BootstrapCase& c : cases) {
        engine::TestWorld world;
        Place(world.GetEngine(), c.firstScene, "first");
        if (!c.laterScene.empty()) Place(world.GetEngine(), c.laterScene, "later");
        SCOPED_TRACE(c.winner);
        // Stops the test if there is no instance, because the next check reads through it.
        ASSERT_TRUE(Bootstrap::Instance());
        EXPECT_EQ(Bootstrap::Instance()->GetGameObject()->GetName(), c.winner);
        EXPECT_EQ(world.GetEngine().FindObjectsOfType<Bootstrap>().size(), 1u);
        // The winner must keep its child as well.
        EXPECT_TRUE(world.GetEngine().Find(c.winner + " part"));
        for (const std::string& name : c.removed) {
            EXPECT_FALSE(world.GetEngine().Find(name));
            EXPECT_TRUE(world.Logs().Contains(
                engine::LogLevel::Error,
                "Found duplicate Singleton in scene hierarchy. Type of: Bootstrap and GO name: " + name +
                    "!"));
        }
        // Exactly one error per removed root, so no removal is reported twice and the winner is
        // not reported at all.
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), static_cast<int>(c.removed.size()));
    }
}

TEST(Bootstrap, AnInactiveBootstrapInTheSceneIsNoDuplicate) {
    RegisterFrameworkComponents(engine::Registry::Instance());
    engine::TestWorld world;
    engine::GameObject* framework = world.GetEngine().CreateTemplate("Framework");
    framework->AddComponent<Bootstrap>();
    engine::GameObject* spare = world.GetEngine().CreateTemplate("Spare");
    spare->AddComponent<Bootstrap>();
    // Switched off before placement, so this bootstrap is not activated with its scene and does
    // not compete. It must stay alive without an error.
    spare->SetActive(false);
    world.GetEngine().PlaceInScene({framework, spare}, world.GetEngine().CreateScene("scene"));
    EXPECT_EQ(Bootstrap::Instance(), framework->GetComponent<Bootstrap>());
    EXPECT_TRUE(spare->IsAlive());
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0);
}

TEST(CameraInstaller, AScreenOrReferenceWithoutAShapeLeavesTheCamerasAsTheyAre) {
    struct Case {
        int width, height;
        engine::Vector2 target;
        bool clamp;
        engine::Vector2 bounds{1.0f, 2.0f};
    };
    // The rows cover a screen without height or width, a reference without height or without any
    // size, such sizes with clamping on, and clamp bounds in the wrong order, from 2 down to 1. A
    // ratio with a zero side would divide by zero or come out as zero.
    const Case cases[] = {
        {1280, 0, {1920.0f, 1080.0f}, false},
        {0, 720, {1920.0f, 1080.0f}, false},
        {1280, 720, {1920.0f, 0.0f}, false},
        {1280, 720, {0.0f, 0.0f}, false},
        {1280, 720, {0.0f, 0.0f}, true},
        {1280, 0, {1920.0f, 1080.0f}, true},
        {1280, 720, {1920.0f, 1080.0f}, true, {2.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        engine::TestWorld world;
        engine::Screen::SetSize(c.width, c.height);
        auto* camera = world.CreateObject("camera")->AddComponent<engine::Camera>();
        auto* installer = world.CreateObject("installer")->AddComponent<CameraInstaller>();
        // Scaling is switched on, so an unchanged field of view means that the installer held back
        // and not that it had nothing to do.
        installer->scaleFOV = true;
        installer->cameras = {camera};
        installer->targetResolution = c.target;
        installer->clampAspectRatio = c.clamp;
        installer->screenRatioClamp = c.bounds;
        installer->Process();
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " bounds " +
                     std::to_string(c.bounds.x) + " to " + std::to_string(c.bounds.y));
        // The test never sets the field of view, so 60 is the value the camera started with.
        EXPECT_FLOAT_EQ(camera->FieldOfView, 60.0f);
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1)
            << world.Logs().Dump(engine::LogLevel::Info);
    }
    engine::Screen::SetSize(1280, 720);
}

TEST(FSMProcessor, AStateWhoseValueIsZeroIsStillAStateAndGetsItsExitNotice) {
    FSMProcessor<GameStateID, int> machine;
    // Zero is also what an int holds by default, so a machine that took it for "no state" would
    // skip the exit notice of Menu.
    machine.AddState(GameStateID::Menu, 0);
    machine.AddState(GameStateID::Game, 1);
    std::vector<GameStateID> exits;
    machine.OnStateExit.AddListener([&](GameStateID id) { exits.push_back(id); });
    machine.ChangeState(GameStateID::Menu);
    // The first change has no earlier state to leave. The next two leave Menu and then Game, which
    // gives the expected list.
    EXPECT_TRUE(exits.empty());
    machine.ChangeState(GameStateID::Game);
    machine.ChangeState(GameStateID::Menu);
    EXPECT_EQ(exits, (std::vector<GameStateID>{GameStateID::Menu, GameStateID::Game}));
}

}  // namespace
}  // namespace Veltrum
