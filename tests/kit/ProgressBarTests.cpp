/*
 * Checks two progress displays: a bar drawn either by narrowing its line or by the image's fill
 * amount, and a row of icons that switch between two pictures. The bar picks its way of drawing
 * from the image type, so tests set that type and the other fields before the first step, when the
 * bar measures itself. Later changes go through SetProgress, and results are read from the line,
 * image and label, or from the icons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/ProgressBar.h"
#include "kit/ProgressBarWithItems.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

using engine::Vector2;

// A 200 by 20 pixel track with the progress line stretched over it and a label.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* track =
            ui.Element("Track", {100.0f, 100.0f}, {200.0f, 20.0f}, nullptr, {0.0f, 0.0f});
        engine::GameObject* lineObject = ui.Element("Line", {0.0f, 0.0f}, {0.0f, 0.0f}, track);
        line = lineObject->GetComponent<engine::RectTransform>();
        // Stretched with no margins, the line takes the track's full 200 pixels, which is the
        // width the bar should measure.
        line->SetStretch(Vector2(0.0f), Vector2(1.0f));
        image = lineObject->AddComponent<engine::Image>();
        label = ui.world.CreateObject("Label")->AddComponent<engine::Text>();
        bar = lineObject->AddComponent<ProgressBar>();
        bar->_canvasGroup = lineObject->AddComponent<engine::CanvasGroup>();
        bar->_text = label;
        bar->_useText = true;
    }

    // Zero means the line reaches the track's right end; -100 means it stops 100 pixels short.
    float RightEdge() const { return line->OffsetMax().x; }

    KitTestWorld ui;
    engine::RectTransform* line = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
    ProgressBar* bar = nullptr;
};

// The right edge is minus the width times the missing share. For 25 of 100 that is 200 * 0.75, so
// -150. With manual setting off, the bar also finds the image on its own object.
TEST_F(ProgressBarTest, AWidthModeLineIsMeasuredAtStartAndPulledInByTheMissingShare) {
    bar->_value = 0.5f;
    ui.world.Step();
    EXPECT_EQ(bar->_image.Get(), image);
    EXPECT_EQ(bar->_width, 200.0f);
    EXPECT_FLOAT_EQ(RightEdge(), -100.0f);

    const struct {
        float value;
        float max;
        float rightEdge;
    } cases[] = {
        {0.0f, 100.0f, -200.0f},
        {100.0f, 100.0f, 0.0f},
        {25.0f, 100.0f, -150.0f},
        {10.0f, 0.0f, -200.0f},  // no usable maximum: an empty line, not a broken one
    };
    // The width is checked after each change because measuring an already shortened line would
    // make every later position too small.
    for (const auto& c : cases) {
        bar->SetProgress(c.value, c.max);
        EXPECT_FLOAT_EQ(RightEdge(), c.rightEdge) << c.value << "/" << c.max;
        EXPECT_EQ(bar->_width, 200.0f);
    }
}

// 25 is cut to the maximum of 10, so the line is full and the label prints the corrected value.
TEST_F(ProgressBarTest, AtStartTheConfiguredValueIsKeptWithinItsMaximum) {
    bar->_maxValue = 10.0f;
    bar->_value = 25.0f;
    bar->_textFormat = "{0}";
    ui.world.Step();
    EXPECT_EQ(bar->_value, 10.0f);
    EXPECT_FLOAT_EQ(RightEdge(), 0.0f);
    EXPECT_EQ(label->Value, "10");
}

TEST_F(ProgressBarTest, TheLabelShowsWholeNumbersInItsFormat) {
    ui.world.Step();
    // Fractions are cut toward zero, so 37.9 gives 37 and -2.7 gives -2. The value 2147483648 is
    // one more than a 32-bit int can hold, yet exact as a float, so it shows that the conversion
    // uses a wider type.
    const struct {
        bool useText;
        bool healthBar;
        const char* format;
        float value;
        float max;
        const char* expected;
    } cases[] = {
        {true, false, "{0}text", 37.9f, 100.0f, "37text"},
        {true, true, "{0}/{1}", 37.9f, 100.0f, "37/100"},
        {true, false, "{0}", -2.7f, 100.0f, "-2"},
        {true, true, "{0} of {1}", 2147483648.0f, 2147483648.0f, "2147483648 of 2147483648"},
        {false, false, "{0}", 50.0f, 100.0f, ""},
    };
    for (const auto& c : cases) {
        bar->_useText = c.useText;
        bar->_isHealthBar = c.healthBar;
        bar->_textFormat = c.format;
        // The old text proves that the bar writes the label every time: with text switched off it
        // is cleared, not left alone.
        label->Value = "old";
        bar->SetProgress(c.value, c.max);
        EXPECT_EQ(label->Value, c.expected) << c.format << " " << c.value;
    }
}

TEST_F(ProgressBarTest, AFilledLineShowsNothingAtStartAndFillsByTheRatio) {
    // In fill mode the first step leaves both the fill amount and the label as the scene had them,
    // and no width is measured. Only SetProgress changes them: 30 of 120 fills a quarter.
    image->DrawType = engine::ImageType::Filled;
    label->Value = "scene";
    ui.world.Step();
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(label->Value, "scene");
    EXPECT_EQ(bar->_width, 0.0f);

    bar->SetProgress(30.0f, 120.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_EQ(label->Value, "30text");
}

TEST_F(ProgressBarTest, ShowingOrHidingEmptiesTheBar) {
    image->DrawType = engine::ImageType::Filled;
    ui.world.Step();
    for (const bool show : {true, false}) {
        // Half filled before each call, so that the emptying is visible for showing as well as for
        // hiding.
        bar->SetProgress(60.0f, 120.0f);
        show ? bar->ShowElement() : bar->HideElement();
        EXPECT_EQ(image->FillAmount(), 0.0f) << show;
        EXPECT_EQ(label->Value, "") << show;
    }
}

// The bar drives the assigned image, 1 of 2 giving a fill of 0.5, while the line on its own object
// keeps its full width.
TEST_F(ProgressBarTest, AManuallySetLineIsKept) {
    auto* other = ui.Element("Other", {0.0f, 0.0f}, {50.0f, 10.0f})->AddComponent<engine::Image>();
    other->DrawType = engine::ImageType::Filled;
    bar->_setImageManually = true;
    bar->_image = other;
    ui.world.Step();
    bar->SetProgress(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(other->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(RightEdge(), 0.0f);
}

// Five icons start with a third picture that is neither locked nor unlocked, so an icon the row
// hasn't touched counts as neither.
class ProgressBarWithItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        row = ui.world.CreateObject("Row")->AddComponent<ProgressBarWithItems>();
        for (int i = 0; i < 5; ++i) {
            auto* item = ui.world.CreateObject("Item")->AddComponent<engine::Image>();
            item->Sprite = scene;
            row->_items.emplace_back(item);
        }
        row->_unlockedItemIcon = unlocked;
        row->_lockedItemIcon = locked;
    }

    // References to destroyed icons are skipped; each match adds one.
    int Showing(const std::shared_ptr<const engine::Asset>& picture) const {
        int count = 0;
        for (const auto& item : row->_items) count += item && item->Sprite == picture;
        return count;
    }
    int Unlocked() const { return Showing(unlocked); }
    int Locked() const { return Showing(locked); }

    KitTestWorld ui;
    std::shared_ptr<const engine::Asset> scene = std::make_shared<engine::Asset>("sprite:scene");
    std::shared_ptr<const engine::Asset> unlocked = std::make_shared<engine::Asset>("sprite:unlocked");
    std::shared_ptr<const engine::Asset> locked = std::make_shared<engine::Asset>("sprite:locked");
    ProgressBarWithItems* row = nullptr;
};

TEST_F(ProgressBarWithItemsTest, TheFirstValueIconsAreUnlockedAndTheValueStaysInRange) {
    ui.world.Step();
    EXPECT_EQ(Unlocked() + Locked(), 0) << "the scene's pictures stay until the first change";
    EXPECT_EQ(row->GetMaxValue(), 5);
    const struct {
        int value;
        int stored;
    } cases[] = {{3, 3}, {7, 5}, {-2, 0}, {5, 5}};
    // Values are held between 0 and the number of icons: 7 is stored as 5 and -2 as 0. The inner
    // loop checks that the unlocked icons are the leading ones, which the counts alone can't show.
    for (const auto& c : cases) {
        row->SetProgress(c.value);
        EXPECT_EQ(row->_value, c.stored) << c.value;
        EXPECT_EQ(Unlocked(), c.stored) << c.value;
        EXPECT_EQ(Locked(), 5 - c.stored) << c.value;
        for (int i = 0; i < c.stored; ++i)
            EXPECT_EQ(row->_items[i]->Sprite, unlocked) << c.value << " item " << i;
    }
    row->ResetValues();
    EXPECT_EQ(row->_value, 0);
    EXPECT_EQ(Locked(), 5);
}

// Progress counts places in the row, not surviving icons: 3 covers places 0, 1 and 2, and with
// place 1 gone only two icons change. Immediate destruction makes the reference empty before the
// call.
TEST_F(ProgressBarWithItemsTest, AnItemThatIsGoneIsSkipped) {
    engine::Object::DestroyImmediate(row->_items[1]->GetGameObject());
    row->SetProgress(3);
    EXPECT_EQ(Unlocked(), 2);
}

}  // namespace
}  // namespace Tessivar::testing
