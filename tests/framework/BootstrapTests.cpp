/*
 * These tests check how the bootstrap starts the framework, changes states and refuses broken
 * setups, and how GameData and a surviving singleton behave. With the fixture, states and systems
 * are added below an inactive root, and Launch activates it and runs one frame. Callbacks can then
 * be read in order from the shared `journal`. Listeners have to be added before Launch, because
 * the first state is entered during it.
 */
#include <algorithm>

#include "tests/framework/FrameworkFixture.h"

namespace Veltrum::testing {
namespace {

// Returns the journal lines that begin with the prefix, in their recorded order. Searching
// backwards from position 0 can match at the very start only, so a prefix found later in a line
// does not count.
std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> selected;
    for (const std::string& line : journal) {
        if (line.rfind(prefix, 0) == 0) selected.push_back(line);
    }
    return selected;
}

// Collects the state ids of both events in the order they are raised. The listeners hold `this`,
// so a counter must stay where it was built and outlive the state changes it watches.
class EventCounter {
public:
    explicit EventCounter(Bootstrap& bootstrap) {
        bootstrap.StateEnterEvent.AddListener([this](GameStateID id) { entered.push_back(id); });
        bootstrap.StateExitEvent.AddListener([this](GameStateID id) { exited.push_back(id); });
    }
    std::vector<GameStateID> entered, exited;
};

TEST_F(FrameworkTest, LaunchingMenuEntersItOnceWithNoLastState) {
    AddSystem(AddState(GameStateID::Menu), "menu");
    EventCounter events(*bootstrap);
    Launch({GameStateID::Menu});
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Menu);
    EXPECT_EQ(events.entered, std::vector<GameStateID>{GameStateID::Menu});
    EXPECT_TRUE(events.exited.empty());
    // OnUpdate would match this prefix too. It is absent although Launch runs a frame, because
    // per-frame calls begin one step later.
    EXPECT_EQ(Only("menu.On"),
              (std::vector<std::string>{"menu.OnGameStart", "menu.OnInit", "menu.OnStateEnter"}));
    EXPECT_TRUE(world.Logs().Entries().empty()) << world.Logs().Dump(engine::LogLevel::Error);
}

TEST_F(FrameworkTest, LaunchingGameThenMenuLeavesGameBehind) {
    AddSystem(AddState(GameStateID::Menu), "menu");
    AddSystem<MatchSystem>(AddState(GameStateID::Game), "game");
    EventCounter events(*bootstrap);
    // The listed states are entered one after the other, so Game is entered and left again before
    // Menu stays as the current state.
    Launch({GameStateID::Game, GameStateID::Menu});
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Menu);
    EXPECT_EQ(bootstrap->GetLastGamestateID(), GameStateID::Game);
    EXPECT_EQ(events.exited, std::vector<GameStateID>{GameStateID::Game});
    EXPECT_EQ(Only("game."), (std::vector<std::string>{"game.OnGameStart", "game.OnInit", "game.OnStateEnter",
                                                       "game.OnStateExit"}));
}

TEST_F(FrameworkTest, ChangingToTheCurrentStateLeavesAndEntersItAgain) {
    AddSystem(AddState(GameStateID::Menu), "menu");
    EventCounter events(*bootstrap);
    Launch({GameStateID::Menu});
    journal.clear();
    bootstrap->ChangeGameState(GameStateID::Menu);
    // Only the exit and the enter are repeated. OnGameStart and OnInit belong to the start and do
    // not run again.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.OnStateExit", "menu.OnStateEnter"}));
    EXPECT_EQ(events.exited, std::vector<GameStateID>{GameStateID::Menu});
    // One entry comes from Launch and one from the change above.
    EXPECT_EQ(events.entered.size(), 2u);
    EXPECT_EQ(bootstrap->GetLastGamestateID(), GameStateID::Menu);
}

TEST_F(FrameworkTest, ADuplicateBootstrapIsRemovedWithTheExactErrorLine) {
    engine::GameObject* second = world.CreateObject("Second Bootstrap");
    // Switched off before the component is added, so this bootstrap does not wake until the test
    // activates it.
    second->SetActive(false);
    second->AddComponent<Bootstrap>();
    AddState(GameStateID::Menu);
    second->SetActive(true);  // created first: it wins until the framework root arrives
    // Activating the framework root makes its bootstrap the later arrival, which takes over and
    // has the earlier one removed.
    Launch({GameStateID::Menu});
    EXPECT_TRUE(world.Logs().Contains(
        engine::LogLevel::Error,
        "Found duplicate Singleton in scene hierarchy. Type of: Bootstrap and GO name: Second Bootstrap!"));
    EXPECT_EQ(Bootstrap::Instance(), bootstrap);
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<Bootstrap>().size(), 1u);
}

TEST_F(FrameworkTest, InstallersWithEqualOrderRunInCollectionOrder) {
    // Writes its label when it is processed, so the journal shows the order in which installers
    // ran.
    struct OrderedInstaller : Installer {
        int order = 0;
        std::string label;
        int Order() const override { return order; }
        void Process() override { journal.push_back("install " + label); }
    };
    AddState(GameStateID::Menu);
    const auto add = [&](const char* label, int order) {
        // The root is still inactive here, so order and label can be set after the component is
        // added and are in place when Launch runs the installers.
        auto* installer = world.CreateObject(label, root->GetTransform())->AddComponent<OrderedInstaller>();
        installer->order = order;
        installer->label = label;
    };
    add("b", 5);
    add("a", 3);
    add("c", 5);
    Launch({GameStateID::Menu});
    // The lowest order runs first, so a with 3 precedes the others. At 5, b and c tie and keep the
    // order in which they were added.
    EXPECT_EQ(Only("install"), (std::vector<std::string>{"install a", "install b", "install c"}));
}

TEST_F(FrameworkTest, MissingPlayerDataStopsTheStartSequenceBeforeAnyEvent) {
    AddSystem(AddState(GameStateID::Menu), "menu");
    // Removed while the root is inactive, so the start finds no player data. Even OnGameStart must
    // not reach the menu system then.
    engine::Object::DestroyImmediate(playerInstaller);
    Launch({GameStateID::Menu});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "player-data installer"));
    EXPECT_TRUE(Only("menu.").empty());
}

TEST_F(FrameworkTest, DuplicateSystemTypesAndStateIdsStopTheStart) {
    GameStateComponent* menu = AddState(GameStateID::Menu);
    AddSystem(menu, "one");
    // Systems are told apart by their class, not by their object's name, so "one" and "two"
    // collide.
    AddSystem(menu, "two");
    Launch({GameStateID::Menu});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "two game systems of the type MenuSystem"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(FrameworkTest, ChangingToAStateThatDoesNotExistFailsAfterTheExitNotice) {
    AddSystem(AddState(GameStateID::Menu), "menu");
    Launch({GameStateID::Menu});
    journal.clear();
    // The current state gets its exit notice before the target is looked up. When the lookup
    // throws, Menu has been told to leave but is still reported as the current state.
    EXPECT_THROW(bootstrap->ChangeGameState(GameStateID::Win), MissingKeyError);
    EXPECT_EQ(journal, std::vector<std::string>{"menu.OnStateExit"});
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Menu);
}

TEST_F(FrameworkTest, ASystemWhoseObjectWasDestroyedIsNoLongerHandedOut) {
    MenuSystem* system = AddSystem(AddState(GameStateID::Menu), "menu");
    Launch({GameStateID::Menu});
    ASSERT_EQ(bootstrap->GetSystem<MenuSystem>(), system);
    engine::Object::DestroyImmediate(system->GetGameObject());
    // Caught by hand instead of with EXPECT_THROW, because the message must also say that the
    // system was destroyed, not merely that it is missing.
    try {
        bootstrap->GetSystem<MenuSystem>();
        ADD_FAILURE() << "a destroyed system was handed out";
    } catch (const MissingKeyError& error) {
        EXPECT_NE(std::string(error.what()).find("was destroyed"), std::string::npos) << error.what();
    }
}

TEST(GameData, ResetClearsTheMatchButKeepsDisplayValues) {
    GameData data;
    // The values set here differ from those expected after Reset, except for the ammunition and
    // the pause flag, which must keep theirs.
    data.CurrentSceneId = 3;
    data.CommandosBots.resize(2);
    data.LeaderboardItems.resize(5);
    data.CommandosKills = data.EnemiesKills = data.RespawnsCount = 4;
    data.ShootsCount = data.GrenadesCount = data.HitsCount = 9;
    data.WeaponAmmo = 17;
    data.IsPaused = true;
    int damage = 0;
    // Added before Reset, so that raising the event afterwards shows whether listeners survive it.
    data.OnDamage.AddListener([&](int health) { damage = health; });
    data.Reset();
    // The scene id goes back to 1, not to 0 like the counters.
    EXPECT_EQ(data.CurrentSceneId, 1);
    EXPECT_TRUE(data.CommandosBots.empty() && data.LeaderboardItems.empty());
    EXPECT_EQ(data.CommandosKills + data.EnemiesKills + data.RespawnsCount, 0);
    EXPECT_EQ(data.ShootsCount + data.GrenadesCount + data.HitsCount, 0);
    EXPECT_EQ(data.WeaponAmmo, 17);
    EXPECT_TRUE(data.IsPaused);
    data.OnDamage.Raise(42);
    EXPECT_EQ(damage, 42);
}

}  // namespace
}  // namespace Veltrum::testing

#include "framework/DontDestroySingleton.h"

namespace Veltrum::testing {
namespace {

// Passes itself as the template argument, so that Instance() gives back a Keeper.
class Keeper : public DontDestroySingleton<Keeper> {};

TEST(DontDestroySingleton, TheFirstInstanceWinsAndSurvivesAsARoot) {
    engine::TestWorld world;
    engine::GameObject* holder = world.CreateObject("holder");
    engine::GameObject* first = world.CreateObject("first", holder->GetTransform());
    // Adding the component to an active object takes effect at once: the object leaves its parent
    // and moves to the survivor scene.
    first->AddComponent<Keeper>();
    EXPECT_EQ(first->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(first->GetScene(), &world.GetEngine().SurvivorScene());
    // A Ref tests false once its object is destroyed, whereas a plain pointer would be left
    // dangling. Adding the second Keeper destroys this object and, unlike a duplicate Bootstrap,
    // logs nothing.
    const engine::Ref<engine::GameObject> second = world.CreateObject("second");
    second->AddComponent<Keeper>();
    EXPECT_FALSE(second);
    EXPECT_EQ(Keeper::Instance()->GetGameObject(), first);
    EXPECT_TRUE(world.Logs().Entries().empty());
}

}  // namespace
}  // namespace Veltrum::testing
