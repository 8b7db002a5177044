/*
 * Checks how a scene manager swaps scenes: a load is queued, carried out by the next world step,
 * and reported through an event or the log. The fixture writes three scene files, lists them as
 * build indices 0 to 2 and adds the manager to the engine as a module. The tests then step the
 * world and look at the live scenes, the objects found by name and the journal of lifecycle calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"

namespace engine::testing {
namespace {

// Counts frames in a routine that must keep running across scene loads.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Start() override { StartCoroutine(Count()); }

private:
    Routine Count() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class SceneManagerTest : public ContentTest {
protected:
    SceneManagerTest() {
        // The scene files name component types as strings, so Ticker must be registered before
        // boot.json is loaded.
        Registry::Instance().Component<Ticker>("Ticker");
        Write("scenes/boot.json",
              R"({"objects": [{"name": "Framework", "components": [{"type": "Ticker"}]}]})");
        Write("scenes/menu.json",
              R"({"name": "Menu", "objects": [{"name": "MenuScreen", "components": [{"type": "Probe"}]}]})");
        Write("scenes/map.json", R"({"name": "Map", "navigation": {"agentRadius": 0.5},
            "objects": [{"name": "Ground", "components": [{"type": "Probe"}]},
                        {"name": "Player", "components": [{"type": "Probe"}]}]})");
        world.GetEngine().Settings().Scenes = {"scenes/boot.json", "scenes/menu.json", "scenes/map.json"};
        auto module = std::make_unique<SceneManager>(world.GetEngine());
        // Ownership moves to the engine on the next line, so the raw pointer has to be taken
        // first.
        manager = module.get();
        world.GetEngine().AddModule(std::move(module));
    }

    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (const auto& scene : world.GetEngine().Scenes()) names.push_back(scene->Name());
        return names;
    }

    SceneManager* manager;
};

TEST_F(SceneManagerTest, TheApplicationStartsWithBuildIndexZero) {
    // No LoadScene call is needed: index 0 is already pending once the manager exists.
    EXPECT_TRUE(manager->LoadPending());
    world.Step();
    Scene* active = world.GetEngine().ActiveScene();
    // boot.json has no "name" entry, so the scene is named after its file.
    EXPECT_EQ(active->Name(), "boot");
    EXPECT_EQ(active->BuildIndex(), 0);
    EXPECT_NE(world.GetEngine().Find("Framework"), nullptr);
}

TEST_F(SceneManagerTest, ALoadReplacesTheScenesAtTheNextFrameAndSurvivorsKeepRunning) {
    world.Step();
    GameObject* framework = world.GetEngine().Find("Framework");
    Object::DontDestroyOnLoad(framework);
    auto* ticker = framework->GetComponent<Ticker>();
    world.Step();
    manager->LoadScene(1);
    // LoadScene only queues the load; the old scene stays in place until the next step.
    EXPECT_EQ(world.GetEngine().Find("MenuScreen"), nullptr);
    world.Step();
    EXPECT_NE(world.GetEngine().Find("MenuScreen"), nullptr);
    const int ticksBefore = ticker->ticks;
    manager->LoadScene("scenes/map.json");
    world.Step(3);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Map"}));
    EXPECT_EQ(world.GetEngine().ActiveScene()->BuildIndex(), 2);
    EXPECT_EQ(world.GetEngine().Find("MenuScreen"), nullptr);
    // Three steps give exactly three more ticks, so the frame that swaps the scenes neither skips
    // nor restarts the surviving coroutine.
    EXPECT_EQ(ticker->ticks, ticksBefore + 3);
}

TEST_F(SceneManagerTest, TheLoadedEventComesAfterActivationAndBeforeStart) {
    world.Step();
    std::vector<std::string> seen;
    manager->SceneLoaded.AddListener([&](Scene& scene, const Json& file) {
        // Copies the journal at the moment of the event, so later Start entries cannot slip into
        // the comparison.
        seen = journal;
        seen.push_back(scene.Name() + " loaded, agent radius " + file["navigation"]["agentRadius"].dump());
    });
    journal.clear();
    manager->LoadScene(2);
    world.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"Ground.Awake", "Ground.OnEnable", "Player.Awake",
                                              "Player.OnEnable", "Map loaded, agent radius 0.5"}));
    EXPECT_EQ(std::vector<std::string>(journal.end() - 2, journal.end()),
              (std::vector<std::string>{"Ground.Start", "Player.Start"}));
}

TEST_F(SceneManagerTest, AnUnreadableSceneIsReportedAndTheLoadedScenesStay) {
    world.Step();
    Write("scenes/menu.json", "{ not json");
    manager->LoadScene(1);
    // The file is read during the step, so the broken JSON shows up here as a log entry and not as
    // an exception from LoadScene.
    world.Step();
    EXPECT_NE(world.GetEngine().Find("Framework"), nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "menu.json: invalid JSON"));
    // With three scenes the valid indices are 0 to 2, and a bad index throws at the call itself
    // instead of waiting for the next frame.
    EXPECT_THROW(manager->LoadScene(3), std::out_of_range);
    EXPECT_THROW(manager->LoadScene(-1), std::out_of_range);
}

}  // namespace
}  // namespace engine::testing
