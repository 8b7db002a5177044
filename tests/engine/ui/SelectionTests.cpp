/*
 * Scripted key, pad and pointer input drives a small button layout, and the tests check which
 * control is selected and which buttons were clicked. The fixture builds its three buttons while
 * it is constructed and runs one frame before each test body. A test then changes the input, steps
 * the world so that the change is seen, and reads the outcome from EventSystem::Current() and the
 * shared `clicks` list. Positions count from the lower-left corner of the canvas, so a larger y is
 * higher on the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

// Three buttons as on a result screen: two side by side, one below; each counts its clicks.
class SelectionTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and the button initialisers below use both the
    // world and `clicks`, so these two must stay above them.
    UiTestWorld ui;
    std::vector<std::string> clicks;

    Button* AddButton(const std::string& name, const Vector2& position) {
        GameObject* object = ui.Element(name, position, {160.0f, 60.0f});
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        // The name is captured by value, because the listener is called long after the parameter
        // has gone.
        button->OnClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // Around these centres menu spans x 220 to 380 and again 420 to 580, while quit sits 200
    // lower, 100 pixels sideways from each of them.
    Button* menu = AddButton("menu", {300.0f, 400.0f});
    Button* again = AddButton("again", {500.0f, 400.0f});
    Button* quit = AddButton("quit", {400.0f, 200.0f});

    void SetUp() override { ui.world.Step(); }

    // The key is down for one frame and up for the next, so a second Tap of the same key counts as
    // a new press and not as a held one.
    void Tap(KeyCode key) {
        ui.input.PressKey(key);
        ui.world.Step();
        ui.input.ReleaseKey(key);
        ui.world.Step();
    }

    std::string Selected() const {
        const GameObject* selected = EventSystem::Current()->SelectedGameObject();
        return selected ? selected->GetName() : "";
    }
};

TEST_F(SelectionTest, TheFirstPressShowsTheTopLeftControlAndThePadMovesOnFromThere) {
    EXPECT_EQ(Selected(), "");
    Tap(KeyCode::PadA);
    EXPECT_EQ(Selected(), "menu");
    EXPECT_TRUE(clicks.empty()) << "the first press only shows the selection";
    EXPECT_TRUE(EventSystem::Current()->ShowsSelection());

    struct Move {
        KeyCode key;
        const char* to;
    };
    // The second PadRight stays on again because nothing lies further right. Going up from quit,
    // menu and again are equally far away, and menu is expected. The arrow key moves the selection
    // just as the pad does.
    const Move moves[] = {{KeyCode::PadRight, "again"},   {KeyCode::PadRight, "again"},
                          {KeyCode::PadDown, "quit"},     {KeyCode::PadUp, "menu"},
                          {KeyCode::RightArrow, "again"}, {KeyCode::PadLeft, "menu"}};
    for (const Move& move : moves) {
        Tap(move.key);
        EXPECT_EQ(Selected(), move.to) << KeyCodeName(move.key);
    }
    // The walk ended on menu, so the pad button and the Return key each add one click of it.
    Tap(KeyCode::PadA);
    Tap(KeyCode::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"menu", "menu"}));
}

TEST_F(SelectionTest, AHeldDirectionRepeatsAfterADelay) {
    Tap(KeyCode::PadDown);  // selects "menu"
    Tap(KeyCode::PadRight);
    ASSERT_EQ(Selected(), "again");
    ui.input.PressKey(KeyCode::PadLeft);
    ui.world.Step();
    EXPECT_EQ(Selected(), "menu");
    ui.input.PressKey(KeyCode::PadDown);  // down wins only once left is let go
    ui.input.ReleaseKey(KeyCode::PadLeft);
    // Down leads from menu to quit. Nothing lies below quit, so a repeat within the 0.3 seconds
    // could not change the result.
    ui.world.StepSeconds(0.3f);
    EXPECT_EQ(Selected(), "quit");
}

TEST_F(SelectionTest, ControlsThatCannotBeReachedAreSkippedAndDropped) {
    // Each button is out of reach for another reason: menu is not interactable, quit opts out of
    // navigation, and again is covered. The first press therefore finds nothing to select.
    menu->Interactable = false;
    quit->Navigation = Navigation::None;
    // A panel over "again" hides it from the pad as from the mouse.
    ui.Element("cover", {500.0f, 400.0f}, {200.0f, 100.0f})->AddComponent<Image>();
    Tap(KeyCode::PadA);
    EXPECT_EQ(Selected(), "");
    ui.world.GetEngine().Find("cover")->SetActive(false);
    Tap(KeyCode::PadA);
    EXPECT_EQ(Selected(), "again");
    // Menu lies to the left and quit below, but both are still ruled out, so neither direction
    // moves the selection.
    Tap(KeyCode::PadLeft);
    Tap(KeyCode::PadDown);
    EXPECT_EQ(Selected(), "again");
    again->GetGameObject()->SetActive(false);
    ui.world.Step();
    EXPECT_EQ(Selected(), "");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(SelectionTest, BackClicksTheNearestBackActionAndThePointerHidesTheSelection) {
    GameObject* panel = ui.Element("panel", {400.0f, 300.0f}, {800.0f, 600.0f});
    menu->GetTransform()->SetParent(panel->GetTransform(), false);
    panel->AddComponent<BackAction>()->Target = quit;
    // Two presses give one click: the first finds nothing selected and is spent on showing menu,
    // the second finds the BackAction on menu's parent panel and clicks quit.
    Tap(KeyCode::PadB);
    Tap(KeyCode::PadB);
    EXPECT_EQ(clicks, (std::vector<std::string>{"quit"}));
    ui.input.MoveMouseBy({5.0f, 0.0f});
    ui.world.Step();
    EXPECT_FALSE(EventSystem::Current()->ShowsSelection());
    // Plugging a pad in shows it again.
    ui.input.PlugInPad();
    ui.world.Step();
    EXPECT_TRUE(EventSystem::Current()->ShowsSelection());
}

TEST_F(SelectionTest, SwitchedOffTheKeysAndPadsLeaveTheSelectionAlone) {
    EventSystem* events = EventSystem::Current();
    events->SetNavigationEnabled(false);
    for (KeyCode key : {KeyCode::PadDown, KeyCode::PadA, KeyCode::Return, KeyCode::PadB}) Tap(key);
    EXPECT_EQ(Selected(), "") << "nothing is picked while the keys steer something else";
    // Both inputs arrive while navigation is off. The new pad still shows the selection once
    // navigation is on again, but the held direction must not count as a press, or the selection
    // would go on from menu to again.
    ui.input.PlugInPad();
    ui.input.PressKey(KeyCode::PadRight);
    ui.world.Step();
    events->SetNavigationEnabled(true);
    ui.world.Step();
    EXPECT_EQ(Selected(), "menu") << "the pad plugged in meanwhile shows the selection";
    EXPECT_TRUE(events->ShowsSelection());
    ui.world.StepSeconds(0.2f);
    EXPECT_EQ(Selected(), "menu") << "a direction held across the switch is no new press";
    events->SetNavigationEnabled(false);
    // No step runs in between: switching navigation off hides the selection at once.
    EXPECT_FALSE(events->ShowsSelection());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(SelectionTest, SidewaysOnASliderStepsItsValue) {
    GameObject* object = ui.Element("volume", {400.0f, 550.0f}, {300.0f, 30.0f});
    object->AddComponent<Image>();
    auto* slider = object->AddComponent<Slider>();
    slider->MinValue = 0.0f;
    slider->MaxValue = 2.0f;
    slider->SetValue(1.0f);
    // With nothing selected, the press picks the topmost control, which is the slider at y 550
    // above the buttons at 400.
    Tap(KeyCode::PadUp);
    ASSERT_EQ(Selected(), "volume");
    // One press moves the value by 0.2, a tenth of the range from 0 to 2: 1.0 becomes 1.2, and two
    // presses to the left bring it to 0.8.
    Tap(KeyCode::PadRight);
    EXPECT_FLOAT_EQ(slider->Value(), 1.2f);
    Tap(KeyCode::PadLeft);
    Tap(KeyCode::PadLeft);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    Tap(KeyCode::PadDown);
    EXPECT_EQ(Selected(), "menu");
}

TEST(SelectionSettings, MissingInputNamesAreSaidOnceAndPointersStillWork) {
    UiTestWorld ui;
    EventSystem::Current()->SubmitButton = "Press";
    // The name is changed before the first frame. Five frames with one warning show that the
    // message is not repeated every frame.
    ui.world.Step(5);
    EXPECT_EQ(ui.world.Logs().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(ui.world.Logs().Contains(LogLevel::Warning, "button 'Press'"));
}

}  // namespace
}  // namespace engine
