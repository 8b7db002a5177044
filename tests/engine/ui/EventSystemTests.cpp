/*
 * Tests the path from a screen position to a control: raycasts that list what lies under a point,
 * and the routing of fingers and the mouse to buttons. The raycast tests stack elements on one
 * spot and compare the names that come back, topmost first. The button tests queue input, step the
 * world and compare the order of press, release and click events. Listeners added in code and
 * listeners bound by method name are both covered, along with a handler that throws.
 */
#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

// Keeps the order of the raycast, so comparing the names also checks what lies on top. An event
// system must be current when this is called.
std::vector<std::string> HitNames(const Vector2& position) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : EventSystem::Current()->RaycastAll(position)) {
        names.push_back(hit.Target->GetName());
    }
    return names;
}

TEST(RaycastTest, HitsAreListedTopmostFirstAcrossCanvases) {
    UiTestWorld ui;
    // Created first but sorted above the others.
    GameObject* popupCanvas = ui.world.CreateObject("popup canvas");
    popupCanvas->AddComponent<Canvas>()->SortingOrder = 5;

    ui.Element("background", {400.0f, 300.0f}, {800.0f, 600.0f})->AddComponent<Image>();
    GameObject* panel = ui.Element("panel", {400.0f, 300.0f}, {400.0f, 400.0f});
    panel->AddComponent<Image>();
    // The position is measured from the panel's lower-left corner at (200, 100), which puts the
    // icon at (400, 300), the point tested below. Text can be hit just as an image can.
    ui.Element("icon", {200.0f, 200.0f}, {50.0f, 50.0f}, panel)->AddComponent<Text>();
    ui.Element("overlay", {400.0f, 300.0f}, {100.0f, 100.0f})->AddComponent<Image>();
    ui.Element("corner", {10.0f, 10.0f}, {20.0f, 20.0f})->AddComponent<Image>();

    GameObject* hintCanvas = ui.world.CreateObject("hint canvas");
    hintCanvas->AddComponent<Canvas>();
    GameObject* hint = ui.world.CreateObject("hint", hintCanvas->GetTransform());
    hint->AddComponent<RectTransform>()->SizeDelta = {10.0f, 10.0f};
    // Anchors both at the middle of the hint canvas, so the 10 unit square surrounds (400, 300).
    hint->GetComponent<RectTransform>()->AnchorMin = hint->GetComponent<RectTransform>()->AnchorMax =
        Vector2(0.5f);
    hint->AddComponent<Image>();
    GameObject* popup = ui.world.CreateObject("popup", popupCanvas->GetTransform());
    // With its default rectangle the popup covers the screen centre but not the corner at (10,
    // 10).
    popup->AddComponent<RectTransform>();
    popup->AddComponent<Image>();

    // The higher sorting order puts the popup first. The hint's canvas was created after the main
    // one and lies above it. Within a canvas later siblings come before earlier ones, and a child
    // comes before its parent, as icon does before panel.
    EXPECT_EQ(HitNames({400.0f, 300.0f}),
              (std::vector<std::string>{"popup", "hint", "overlay", "icon", "panel", "background"}));
    EXPECT_EQ(HitNames({10.0f, 10.0f}), (std::vector<std::string>{"corner", "background"}));
    EXPECT_TRUE(HitNames({900.0f, 10.0f}).empty());

    // Game code asks whether a finger is over a control by the hit object's layer.
    auto& settings = ui.world.GetEngine().Settings();
    // The layer needs a name before LayerByName can look it up. Only the overlay is moved to it,
    // so one of the six hits counts.
    settings.Layers[8] = "RaycastTarget";
    ui.world.GetEngine().Find("overlay")->SetLayer(settings.LayerByName("RaycastTarget"));
    int controls = 0;
    for (const RaycastResult& hit : EventSystem::Current()->RaycastAll({400.0f, 300.0f})) {
        if (hit.Target->Layer() == settings.LayerByName("RaycastTarget")) ++controls;
    }
    EXPECT_EQ(controls, 1);
}

TEST(RaycastTest, GroupsFlagsAndActivationDecideWhatCanBeHit) {
    UiTestWorld ui;
    const Vector2 at{100.0f, 100.0f};
    // Stacks everything on one point: a child at (20, 20) in a parent 40 units wide and high has
    // the same centre as the parent. Whatever is missing from the result was therefore filtered
    // out, not missed.
    auto element = [&](const std::string& name, GameObject* parent) {
        const Vector2 position = parent ? Vector2(20.0f) : at;  // children centred on their parent
        GameObject* object = ui.Element(name, position, {40.0f, 40.0f}, parent);
        object->AddComponent<Image>();
        return object;
    };
    // A hidden panel: nothing inside it blocks, except a subtree that ignores its parents.
    GameObject* hidden = element("hidden", nullptr);
    hidden->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    element("inside hidden", hidden);
    GameObject* independent = element("independent", hidden);
    auto* own = independent->AddComponent<CanvasGroup>();
    // Its own group still blocks by default, so cutting the link to the hidden parent makes this
    // element a target again.
    own->IgnoreParentGroups = true;
    // A decoration that is no raycast target, over a child that is.
    GameObject* decoration = element("decoration", nullptr);
    decoration->GetComponent<Image>()->RaycastTarget = false;
    element("under decoration", decoration);
    // Switched off in two ways.
    element("disabled", nullptr)->GetComponent<Image>()->SetEnabled(false);
    GameObject* inactive = element("inactive", nullptr);
    element("inside inactive", inactive);
    // Deactivating the parent also removes the child, whose own flags are untouched.
    inactive->SetActive(false);
    // A transparent group still blocks.
    element("faded", nullptr)->AddComponent<CanvasGroup>()->Alpha = 0.0f;

    EXPECT_EQ(HitNames(at), (std::vector<std::string>{"faded", "under decoration", "independent"}));
}

// Counts a button's events.
struct ButtonLog {
    // The listeners capture this, so a log must stay at its address for as long as its button can
    // fire events.
    explicit ButtonLog(Button& button) {
        button.OnPress.AddListener([this] { events.push_back("press"); });
        button.OnRelease.AddListener([this] { events.push_back("release"); });
        button.OnClick.AddListener([this] { events.push_back("click"); });
    }
    std::vector<std::string> events;
};

class ButtonTest : public ::testing::Test {
protected:
    Button* MakeButton(const std::string& name, const Vector2& position) {
        GameObject* object = ui.Element(name, position, {100.0f, 100.0f});
        object->AddComponent<Image>();
        return object->AddComponent<Button>();
    }
    // Outlives the world: buttons still held at the end release while it shuts down.
    ButtonLog& Watch(Button& button) { return logs.emplace_back(button); }

    // A list, because adding a log must not move the earlier ones that listeners point to. Members
    // are destroyed in reverse order, so standing before the world keeps the logs alive while it
    // shuts down.
    std::list<ButtonLog> logs;
    UiTestWorld ui;
};

TEST_F(ButtonTest, PressReleaseAndClickFollowTheFinger) {
    Button* fire = MakeButton("fire", {700.0f, 100.0f});
    ButtonLog& log = Watch(*fire);
    ui.input.FingerDown(0, {700.0f, 100.0f});
    ui.world.Step();
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_EQ(log.events, std::vector<std::string>{"press"});
    // Still inside the button, which spans 650 to 750 by 50 to 150, so lifting here counts as a
    // click. The move and the lift may share one step.
    ui.input.FingerMoveTo(0, {720.0f, 110.0f});
    ui.input.FingerUp(0);
    ui.world.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"press", "release", "click"}));

    log.events.clear();
    ui.input.FingerDown(1, {700.0f, 100.0f});
    ui.world.Step();
    // Well outside the button. The press still has to end with a release, but the click is
    // dropped.
    ui.input.FingerMoveTo(1, {300.0f, 300.0f});
    ui.world.Step();
    ui.input.FingerUp(1);
    ui.world.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"press", "release"})) << "released elsewhere: no click";
}

TEST_F(ButtonTest, EachFingerDrivesItsOwnButton) {
    Button* fire = MakeButton("fire", {700.0f, 100.0f});
    Button* jump = MakeButton("jump", {550.0f, 100.0f});
    ButtonLog& fireLog = Watch(*fire);
    ButtonLog& jumpLog = Watch(*jump);
    ui.input.FingerDown(0, {700.0f, 100.0f});
    ui.input.FingerDown(1, {550.0f, 100.0f});
    ui.world.Step();
    ui.input.FingerDown(2, {700.0f, 120.0f});  // a second finger on a held button changes nothing
    // Lifting finger 1 completes jump's click while fire stays held by finger 0.
    ui.input.FingerUp(1);
    ui.world.Step();
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_FALSE(jump->IsPressed());
    ui.input.FingerUp(2);
    ui.world.Step();
    EXPECT_TRUE(fire->IsPressed()) << "only the finger that pressed releases";
    EXPECT_EQ(fireLog.events, std::vector<std::string>{"press"});
    EXPECT_EQ(jumpLog.events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(ButtonTest, TheMouseClicksToo) {
    Button* menu = MakeButton("menu", {100.0f, 500.0f});
    ButtonLog& log = Watch(*menu);
    // The pointer is inside the button's 50 to 150 by 450 to 550 area. Press and release fall
    // between two steps, and neither may be lost.
    ui.input.MoveMouseTo({110.0f, 510.0f});
    ui.input.PressMouseButton(0);
    ui.input.ReleaseMouseButton(0);
    ui.world.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(ButtonTest, NonInteractableButtonsIgnoreTheFingerAndHeldOnesReleaseWhenSwitchedOff) {
    Button* fire = MakeButton("fire", {700.0f, 100.0f});
    ButtonLog& log = Watch(*fire);
    auto* group = ui.canvasObject->AddComponent<CanvasGroup>();
    // The group sits on the canvas, so it switches off input for the button beneath it without
    // touching the button itself.
    group->Interactable = false;
    ui.input.FingerDown(0, {700.0f, 100.0f});
    ui.input.FingerUp(0);
    ui.world.Step(2);
    EXPECT_TRUE(log.events.empty());

    group->Interactable = true;
    ui.input.FingerDown(0, {700.0f, 100.0f});
    ui.world.Step();
    // The release is sent during this call, with no step in between, so listeners never wait for a
    // button that is gone. No click follows.
    fire->GetGameObject()->SetActive(false);
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_EQ(log.events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(ButtonTest, LosingFocusReleasesAHeldButton) {
    Button* fire = MakeButton("fire", {700.0f, 100.0f});
    ButtonLog& log = Watch(*fire);
    ui.input.FingerDown(0, {700.0f, 100.0f});
    ui.world.Step();
    // Focus loss cancels the finger without a FingerUp, and the cancellation still has to end the
    // press.
    ui.input.LoseFocus();
    ui.world.Step();
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_EQ(log.events, (std::vector<std::string>{"press", "release"}))
        << "a cancelled finger does not click";
}

class FireControl : public Behaviour {
public:
    void OnFireDown() { ++presses; }
    void Explode() { throw std::runtime_error("boom"); }
    int presses = 0;
};

TEST_F(ButtonTest, ContentListenersAreCalledByNameAndHandlerErrorsAreContained) {
    // The persistent listener below stores only a target and a method name, so both have to be
    // registered for the call to be resolved.
    Registry::Instance()
        .Component<FireControl>("FireControl")
        .Method("OnFireDown", &FireControl::OnFireDown)
        .Method("Explode", &FireControl::Explode);
    auto* control = ui.world.CreateObject("input")->AddComponent<FireControl>();
    Button* fire = MakeButton("fire", {700.0f, 100.0f});
    Button* broken = MakeButton("broken", {100.0f, 100.0f});
    fire->OnPress.Persistent.push_back({Ref<Object>(control), "OnFireDown", {}, false});
    // Throws from inside the press event, which tests that the exception stops at the event
    // routing.
    broken->OnPress.AddListener([control] { control->Explode(); });

    // Finger 0 goes to the broken button, so its handler fails before finger 1 reaches the fire
    // button.
    ui.input.FingerDown(0, {100.0f, 100.0f});
    ui.input.FingerDown(1, {700.0f, 100.0f});
    ui.world.Step();
    EXPECT_EQ(control->presses, 1) << "the finger after the failing handler is still routed";
    EXPECT_TRUE(ui.world.Logs().Contains(LogLevel::Error, "boom")) << ui.world.Logs().Dump(LogLevel::Error);
    // The log has to name the failing button as well as the exception's message, so that the
    // faulty content can be found.
    EXPECT_TRUE(ui.world.Logs().Contains(LogLevel::Error, "'broken'"))
        << ui.world.Logs().Dump(LogLevel::Error);
}

}  // namespace
}  // namespace engine
