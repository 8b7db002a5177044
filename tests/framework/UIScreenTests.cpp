/*
 * Checks when screens show and hide as the game state changes. The fixture registers two screen
 * classes and adds a Menu and a Win state, and the tests then place screens under the root and
 * launch. Screens are subscribed during launch and afterwards follow each ChangeGameState. Screens
 * must exist and be configured before Launch, and no two may share a class.
 */
#include "tests/framework/FrameworkFixture.h"

namespace Veltrum::testing {
namespace {

class MenuScreen : public UIScreen {
public:
    int opened = 0;
    int subscribed = 0;
    // Starts as true so that the later check for false can pass only if Subscribe ran and found no
    // player data yet.
    bool bootstrapStartedAtSubscribe = true;
    void Open() override {
        // The base call does the actual showing; the counter just records that it happened.
        UIScreen::Open();
        ++opened;
    }
    void Subscribe() override {
        ++subscribed;
        bootstrapStartedAtSubscribe = Bootstrap::Instance()->GetPlayerData() != nullptr;
    }
};
// A class of its own, since a second MenuScreen would be rejected.
class ResultScreen : public UIScreen {};

class UIScreenTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Registry::Instance().Component<MenuScreen>("MenuScreen").Base<UIScreen>();
        engine::Registry::Instance().Component<ResultScreen>("ResultScreen").Base<UIScreen>();
        AddSystem(AddState(GameStateID::Menu), "menu");
        AddState(GameStateID::Win);
    }

    template <class T>
    T* AddScreen(const char* name, std::vector<GameStateID> states) {
        engine::GameObject* object = world.CreateObject(name, root->GetTransform());
        // Created before the component, so the screen finds its content child in place. The name
        // suffix lets a test tell the content from the screen object.
        world.CreateObject(std::string(name) + " content", object->GetTransform());
        T* screen = object->AddComponent<T>();
        screen->shouldOpenWithState = true;
        screen->statesToOpenWith = std::move(states);
        return screen;
    }
    // Looks at the content's own flag, because opening and closing switch the content and not the
    // object that carries the component.
    static bool Shown(const UIScreen& screen) { return screen.screen->ActiveSelf(); }
};

TEST_F(UIScreenTest, ScreensOpenWithTheirStatesAndCloseOnEveryChange) {
    auto* menu = AddScreen<MenuScreen>("menu screen", {GameStateID::Menu});
    auto* result = AddScreen<ResultScreen>("result screen", {GameStateID::Win});
    auto* silent = AddScreen<UIScreen>("silent screen", {GameStateID::Menu});
    // Its state list still names Menu, so staying hidden shows that the switch takes precedence
    // over the list.
    silent->shouldOpenWithState = false;
    engine::GameObject* button = world.CreateObject("pause button", root->GetTransform());
    menu->elementsToHideOnOpen = {button};
    Launch({GameStateID::Menu});

    EXPECT_EQ(menu->subscribed, 1);
    EXPECT_FALSE(menu->bootstrapStartedAtSubscribe) << "the screen manager starts before the bootstrap";
    EXPECT_TRUE(Shown(*menu));
    EXPECT_FALSE(Shown(*result));
    EXPECT_FALSE(Shown(*silent));
    EXPECT_FALSE(button->ActiveSelf()) << "hidden on open even though hideElementsOnOpen is off";
    EXPECT_EQ(menu->screen->GetName(), "menu screen content");

    // Changing to the state that is already current is not skipped: the screen closes and opens
    // again, which brings the count from 1 to 2.
    bootstrap->ChangeGameState(GameStateID::Menu);
    EXPECT_EQ(menu->opened, 2);
    bootstrap->ChangeGameState(GameStateID::Win);
    EXPECT_FALSE(Shown(*menu));
    EXPECT_TRUE(Shown(*result));
}

// The duplicate is found before any screen is subscribed, so even the first one stays untouched.
// The failure is logged rather than thrown out of Launch.
TEST_F(UIScreenTest, TwoScreensOfOneClassStopTheManagersStart) {
    auto* first = AddScreen<MenuScreen>("first", {GameStateID::Menu});
    AddScreen<MenuScreen>("second", {GameStateID::Menu});
    Launch({GameStateID::Menu});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "two screens of the type MenuScreen"));
    EXPECT_EQ(first->subscribed, 0);
    EXPECT_EQ(first->opened, 0);
}

TEST_F(UIScreenTest, AScreenWithoutContentSaysSoOnceAndStateChangesGoOn) {
    // Built by hand instead of with AddScreen, which would give it a content child.
    auto* screen = world.CreateObject("empty screen", root->GetTransform())->AddComponent<ResultScreen>();
    screen->shouldOpenWithState = true;
    screen->statesToOpenWith = {GameStateID::Win};
    Launch({GameStateID::Menu});
    bootstrap->ChangeGameState(GameStateID::Win);
    bootstrap->ChangeGameState(GameStateID::Menu);
    world.Step(10);
    // The screen is meant to open with Win and is then closed again, and ten more frames pass, yet
    // the missing content is reported once and not at each of these points.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 1) << world.Logs().Dump(engine::LogLevel::Error);
    EXPECT_TRUE(
        world.Logs().Contains(engine::LogLevel::Error, "ResultScreen on 'empty screen' is missing screen"));
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Menu);
}

}  // namespace
}  // namespace Veltrum::testing
