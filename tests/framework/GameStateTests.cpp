/*
 * These tests check which callbacks a system class is counted for, and in what order the systems
 * of joined states receive them. The first test works on classes alone. The others launch states
 * through the fixture and look at the journal or at the systems a state collected. Per-frame calls
 * begin one step after Launch, so a test that expects OnUpdate steps the world again.
 */
#include "tests/framework/FrameworkFixture.h"

namespace Veltrum::testing {
namespace {

// Overrides in a middle class count for the classes below it.
class MiddleSystem : public GameSystem {
public:
    void OnLateUpdate() override {}
};
// Provides one callback itself and inherits another from the middle class, so both must be
// counted.
class LeafSystem : public MiddleSystem {
public:
    void OnStateExit() override {}
};
// Implements the interface directly: every callback is its own.
class BareSystem : public engine::Behaviour, public IGameSystem {
public:
    void OnGameStart() override {}
    void OnStateEnter() override {}
    void OnInit() override {}
    void OnUpdate() override {}
    void OnLateUpdate() override {}
    void OnFixedUpdate() override {}
    void OnCustomTick() override {}
    void OnStateExit() override {}
    void OnGameEnd() override {}
    void DeclareInjections(const Injector&) override {}
};

TEST(SystemCallbacks, AClassCountsForTheCallbacksItOrABaseBelowGameSystemProvides) {
    // The result is constexpr, so it comes from the class alone and needs no object.
    constexpr uint32_t leaf = OverriddenSystemCallbacks<LeafSystem>();
    EXPECT_EQ(leaf, static_cast<uint32_t>(SystemCallback::OnLateUpdate) |
                        static_cast<uint32_t>(SystemCallback::OnStateExit));
    EXPECT_EQ(OverriddenSystemCallbacks<UpdateOnlySystem>(), static_cast<uint32_t>(SystemCallback::OnUpdate));
    // This class does not derive from GameSystem, so it has no empty defaults that could be left
    // out, and the full set is expected.
    EXPECT_EQ(OverriddenSystemCallbacks<BareSystem>(), ALL_SYSTEM_CALLBACKS);
}

TEST_F(FrameworkTest, PerFrameArraysFillOneDeferredStepAfterTheStatesAreBuilt) {
    AddSystem<UpdateOnlySystem>(AddState(GameStateID::Menu), "ticker");
    Launch({GameStateID::Menu});
    // Launch has already run one frame, yet no update arrived. The two further steps then give
    // exactly two.
    EXPECT_TRUE(journal.empty());
    world.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"ticker.OnUpdate", "ticker.OnUpdate"}));
}

TEST_F(FrameworkTest, JoinedStatesRunFirstAndInitOnceButDoNotEnter) {
    AddSystem<MenuSystem>(AddState(GameStateID::Menu), "menu");
    GameStateComponent* game = AddState(GameStateID::Game);
    game->useAdditionalStates = true;
    // Placed at the beginning, so the menu system comes before the match system in each shared
    // callback.
    game->additionalStatesInTheBegining = {GameStateID::Menu};
    AddSystem<MatchSystem>(game, "match");
    Launch({GameStateID::Game});
    world.Step();
    // Both systems get OnGameStart before either gets OnInit. The joined menu system is started,
    // initialised and updated with Game, but has no OnStateEnter, because only Game itself is
    // entered.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.OnGameStart", "match.OnGameStart", "menu.OnInit",
                                                 "match.OnInit", "match.OnStateEnter", "menu.OnUpdate",
                                                 "match.OnUpdate"}));
    journal.clear();
    bootstrap->ChangeGameState(GameStateID::Menu);
    bootstrap->ChangeGameState(GameStateID::Game);
    // Leaving or entering Game sends nothing to the joined menu system. Its enter and exit here
    // come from Menu being current in between, and OnInit is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"match.OnStateExit", "menu.OnStateEnter", "menu.OnStateExit",
                                                 "match.OnStateEnter"}));
}

TEST_F(FrameworkTest, JoiningIsOneLevelDeep) {
    // Game joins Menu and Menu joins Died. If joining went further than one level,
    // "deepest.OnUpdate" would turn up while Game runs.
    AddSystem<UpdateOnlySystem>(AddState(GameStateID::Died), "deepest");
    GameStateComponent* menu = AddState(GameStateID::Menu);
    menu->useAdditionalStates = true;
    menu->additionalStatesInTheEnd = {GameStateID::Died};
    AddSystem<MenuSystem>(menu, "menu");
    GameStateComponent* game = AddState(GameStateID::Game);
    game->useAdditionalStates = true;
    game->additionalStatesInTheEnd = {GameStateID::Menu};
    AddSystem<MatchSystem>(game, "match");
    Launch({GameStateID::Game});
    // Drops the start callbacks, so that only the updates of the next step are compared. Menu was
    // joined at the end and therefore follows match.
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"match.OnUpdate", "menu.OnUpdate"}));
}

TEST_F(FrameworkTest, InactiveSystemObjectsAndSecondSystemsOnAnObjectBelongToNoState) {
    GameStateComponent* menu = AddState(GameStateID::Menu);
    MenuSystem* first = AddSystem<MenuSystem>(menu, "first");
    // This shares an object with the first system, and only the first one is collected.
    first->GetGameObject()->AddComponent<MatchSystem>();
    engine::GameObject* off = world.CreateObject("off", menu->GetTransform());
    off->SetActive(false);
    // The object itself is not switched off, but its parent is, and that is enough to leave its
    // system out.
    world.CreateObject("below off", off->GetTransform())->AddComponent<DiedSystem>();
    Launch({GameStateID::Menu});
    EXPECT_EQ(menu->SystemNames(), std::vector<std::string>{"MenuSystem"});
}

TEST_F(FrameworkTest, AStateWithoutSystemsReachesNobody) {
    AddState(GameStateID::Menu);
    AddState(GameStateID::Game);
    // Moving from one empty state to the other must work without any system to notify.
    Launch({GameStateID::Menu, GameStateID::Game});
    world.Step(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Game);
}

}  // namespace
}  // namespace Veltrum::testing
