/*
 * Drives a slider, a toggle and a joystick with simulated fingers and with direct setter calls,
 * and compares the values they report. Finger input is queued on the test world's input and
 * reaches the controls when the world steps, so a position has to be followed by a step before its
 * effect is checked. Listeners collect change notifications in vectors, which shows both the
 * values sent and the calls that stayed silent. The expected numbers follow from the pixel
 * geometry set up in the fixtures.
 */
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 200 pixel track from x = 100 to 300, with a fill stretched over it.
        GameObject* object = ui.Element("volume", {100.0f, 100.0f}, {200.0f, 20.0f}, nullptr, {0.0f, 0.0f});
        object->AddComponent<Image>();
        // The fill has no size of its own; its width comes from its anchors, which the slider
        // moves through FillRect.
        fill = ui.Element("fill", {0.0f, 0.0f}, {0.0f, 0.0f}, object)->GetComponent<RectTransform>();
        slider = object->AddComponent<Slider>();
        slider->FillRect = fill;
        slider->OnValueChanged.AddListener([this](float value) { values.push_back(value); });
    }
    // Declared before the world so that it is destroyed after it: the slider's listener writes
    // into this vector.
    std::vector<float> values;
    UiTestWorld ui;
    RectTransform* fill = nullptr;
    Slider* slider = nullptr;
};

TEST_F(SliderTest, CodeChangesNotifyOnlyWhenTheValueChanges) {
    // Of these five calls two notify: 0.25 and the clamped 1. The repeat changes nothing, the
    // silent setter moves the value to 0.5, and the last call then finds it already there.
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(7.0f);  // clamped to the maximum
    slider->SetValueWithoutNotify(0.5f);
    slider->SetValue(0.5f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // The fill's right anchor holds the normalized value, and it follows silent changes too.
    EXPECT_FLOAT_EQ(fill->AnchorMax.x, 0.5f);

    slider->MinValue = 0.0f;
    slider->MaxValue = 10.0f;
    slider->WholeNumbers = true;
    values.clear();
    // 3.6 rounds to 4. The normalized 0.5 maps to 5 on the range 0 to 10, which puts the fill
    // anchor back at 5 / 10 = 0.5.
    slider->SetValue(3.6f);
    slider->SetNormalizedValue(0.5f);
    EXPECT_EQ(values, (std::vector<float>{4.0f, 5.0f}));
    EXPECT_FLOAT_EQ(fill->AnchorMax.x, 0.5f);
}

TEST_F(SliderTest, PressingAndDraggingMoveTheValueAlongTheTrack) {
    // The value is the finger's distance along the 200 pixel track: (150 - 100) / 200 = 0.25, then
    // (251 - 100) / 200 = 0.755, and 900 gives 4, which is clamped to 1. Lifting the finger adds
    // no fourth notification.
    ui.input.FingerDown(0, {150.0f, 110.0f});
    ui.world.Step();
    ui.input.FingerMoveTo(0, {251.0f, 110.0f});
    ui.world.Step();
    ui.input.FingerMoveTo(0, {900.0f, 110.0f});  // beyond the end
    ui.world.Step();
    ui.input.FingerUp(0);
    ui.world.Step();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[1], 0.755f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);

    slider->Interactable = false;
    // The left end would set the value to 0 if the slider still took input.
    ui.input.FingerDown(1, {100.0f, 110.0f});
    ui.world.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST(ToggleTest, ClicksFlipItAndEveryChangeIsReported) {
    UiTestWorld ui;
    GameObject* object = ui.Element("vibration", {400.0f, 300.0f}, {40.0f, 40.0f});
    object->AddComponent<Image>();
    auto* checkmark = ui.Element("check", {20.0f, 20.0f}, {20.0f, 20.0f}, object)->AddComponent<Image>();
    // The checkmark covers the toggle's centre, where the finger lands, so it is taken out of hit
    // testing to leave the toggle's own image as the target.
    checkmark->RaycastTarget = false;
    auto* toggle = object->AddComponent<Toggle>();
    toggle->Checkmark = checkmark;
    std::vector<bool> values;
    toggle->OnValueChanged.AddListener([&values](bool on) { values.push_back(on); });

    ui.input.FingerDown(0, {400.0f, 300.0f});
    ui.input.FingerUp(0);
    ui.world.Step(2);
    // One click turns it off, so a new toggle starts switched on.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(checkmark->Enabled());
    // Already off after the click, so this reports nothing. The next call reports true, and the
    // silent one after it reports nothing but still hides the checkmark.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_FALSE(checkmark->Enabled());
}

class JoystickTest : public ::testing::Test {
protected:
    // A base of radius 100 centred at (200, 200), with a handle in its middle.
    Joystick* MakeJoystick(JoystickType kind) {
        // The element is 200 units wide and high, so half its size gives the radius of 100 that
        // offsets are divided by.
        GameObject* object = ui.Element("joystick", {200.0f, 200.0f}, {200.0f, 200.0f});
        object->AddComponent<Image>();
        auto* handle =
            ui.Element("handle", {0.0f, 0.0f}, {60.0f, 60.0f}, object)->GetComponent<RectTransform>();
        // Anchored to the middle of the base, the handle rests at an anchored position of zero.
        handle->AnchorMin = handle->AnchorMax = Vector2(0.5f);
        auto* joystick = object->AddComponent<Joystick>();
        joystick->Kind = kind;
        joystick->Handle = handle;
        // At full deflection the handle travels half a base radius, 50 units.
        joystick->HandleRange = 0.5f;
        return joystick;
    }
    UiTestWorld ui;
};

TEST_F(JoystickTest, DeflectionIsTheFingersOffsetInBaseRadii) {
    Joystick* joystick = MakeJoystick(JoystickType::Fixed);
    // Deflections shorter than this read as zero, while longer ones are not rescaled: 0.5 stays
    // 0.5. The offset of 5 pixels in the last case is 0.05, so it falls inside.
    joystick->DeadZone = 0.1f;
    const struct {
        Vector2 finger;
        Vector2 direction;
    } cases[] = {
        {{250.0f, 200.0f}, {0.5f, 0.0f}},
        {{200.0f, 300.0f}, {0.0f, 1.0f}},
        {{500.0f, 200.0f}, {1.0f, 0.0f}},  // beyond the rim: full deflection
        {{100.0f, 100.0f}, {-0.70710677f, -0.70710677f}},
        {{205.0f, 200.0f}, {0.0f, 0.0f}},  // inside the dead zone
    };
    ui.input.FingerDown(0, {200.0f, 200.0f});
    ui.world.Step();
    // One finger stays down throughout, so the stick keeps following it outside the base. The
    // diagonal case has an offset of (-1, -1) with length 1.414 and is scaled back to length 1,
    // keeping its direction.
    for (const auto& c : cases) {
        ui.input.FingerMoveTo(0, c.finger);
        ui.world.Step();
        EXPECT_NEAR(joystick->Horizontal(), c.direction.x, 1e-5f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(joystick->Vertical(), c.direction.y, 1e-5f) << c.finger.x << "," << c.finger.y;
    }
    ui.input.FingerMoveTo(0, {250.0f, 200.0f});
    ui.world.Step();
    // Deflection 0.5 times range 0.5 times radius 100 is 25 units.
    EXPECT_EQ(joystick->Handle->AnchoredPosition, Vector2(25.0f, 0.0f));

    ui.input.FingerUp(0);
    ui.world.Step();
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f));
    EXPECT_EQ(joystick->Handle->AnchoredPosition, Vector2(0.0f));
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickTest, OnlyTheFingerThatWentDownDrivesIt) {
    Joystick* joystick = MakeJoystick(JoystickType::Fixed);
    ui.input.FingerDown(3, {200.0f, 250.0f});
    ui.world.Step();
    ui.input.FingerDown(4, {150.0f, 200.0f});  // lands on the stick too
    // If finger 4 were followed, the direction would become (-1, 0) instead of staying at finger
    // 3's (0, 0.5).
    ui.input.FingerMoveTo(4, {100.0f, 200.0f});
    ui.world.Step();
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f, 0.5f));
    ui.input.FingerUp(4);
    ui.world.Step();
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f, 0.5f));

    ui.input.LoseFocus();  // the held finger is cancelled
    ui.world.Step();
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f));
}

TEST_F(JoystickTest, AVariableBaseJumpsToWhereTheFingerLands) {
    Joystick* joystick = MakeJoystick(JoystickType::Variable);
    auto* base = joystick->GetComponent<RectTransform>();
    // The finger has to land on the base where it stands at first: (60, -50) from the centre is
    // within its 100 unit half size.
    ui.input.FingerDown(0, {260.0f, 150.0f});
    ui.world.Step();
    EXPECT_EQ(base->ScreenRect().Center(), Vector2(260.0f, 150.0f));
    // The offset is measured from the moved centre, so the stick starts at rest. The move 50
    // pixels up below then gives 50 / 100 = 0.5.
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f));
    ui.input.FingerMoveTo(0, {260.0f, 200.0f});
    ui.world.Step();
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f, 0.5f));
}

}  // namespace
}  // namespace engine
