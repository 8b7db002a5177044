/*
 * Checks the rectangles and opacities that the UI layout works out from anchors, offsets, pivots,
 * scales and canvas settings. A test builds a small tree in a world of a chosen screen size and
 * compares the results with coordinates worked out by hand. Rectangles are computed when asked
 * for, so most checks need no world step. Degenerate input, such as an empty screen or a fill
 * amount that is not a number, must still give usable results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

// Allows a thousandth of a unit per edge for float rounding. The text in what tells the table
// cases apart when one fails.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.Min.x, expected.Min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.Min.y, expected.Min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.Max.x, expected.Max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.Max.y, expected.Max.y, 1e-3f) << what;
}

// A HUD laid out for 800x600: a fire button in the lower-right corner, a health bar stretched
// along the top with 20 units of margin, and a label centred in the bar.
struct Hud {
    RectTransform* fire;
    RectTransform* bar;
    RectTransform* label;
};

Hud BuildHud(UiTestWorld& ui) {
    ui.canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    ui.canvas->ReferenceResolution = {800.0f, 600.0f};
    Hud hud;
    // Pivot and anchor are both the lower-right corner, so the position is the gap to that corner:
    // on 800x600 the right edge is 800 - 10 = 790 and the left edge 690.
    hud.fire = ui.Element("fire", {-10.0f, 10.0f}, {100.0f, 50.0f}, nullptr, {1.0f, 0.0f})
                   ->GetComponent<RectTransform>();
    hud.fire->AnchorMin = hud.fire->AnchorMax = {1.0f, 0.0f};
    GameObject* bar = ui.Element("bar", {0.0f, 0.0f}, {0.0f, 0.0f});
    hud.bar = bar->GetComponent<RectTransform>();
    hud.bar->Pivot = {0.5f, 1.0f};
    // The anchors pin the bar to the top edge, and the offsets then count from the screen's
    // corners: 600 - 60 = 540 up to 600 - 20 = 580, and 20 in from either side.
    hud.bar->SetStretch({0.0f, 1.0f}, {1.0f, 1.0f}, {20.0f, -60.0f}, {-20.0f, -20.0f});
    hud.label = ui.Element("label", {0.0f, 0.0f}, {50.0f, 20.0f}, bar)->GetComponent<RectTransform>();
    hud.label->AnchorMin = hud.label->AnchorMax = {0.5f, 0.5f};
    return hud;
}

TEST(LayoutTest, AnchoredRectanglesFollowTheScreen) {
    const struct {
        int width, height;
        float match;
        Rect fire, bar, label;
    } cases[] = {
        // The reference size: units are pixels.
        {800, 600, 0.0f, {{690, 10}, {790, 60}}, {{20, 540}, {780, 580}}, {{375, 550}, {425, 570}}},
        // Twice the reference: everything doubles.
        {1600, 1200, 0.0f, {{1380, 20}, {1580, 120}}, {{40, 1080}, {1560, 1160}}, {{750, 1100}, {850, 1140}}},
        // A wider phone matched on height: scale 1, the bar stretches, the button stays in its corner.
        {1200, 600, 1.0f, {{1090, 10}, {1190, 60}}, {{20, 540}, {1180, 580}}, {{575, 550}, {625, 570}}},
    };
    for (const auto& c : cases) {
        UiTestWorld ui(c.width, c.height);
        // BuildHud leaves the match value alone, so it can be set first. On 1200x600 a match of 0
        // would use the width and scale by 1.5; a match of 1 uses the height and scales by 1.
        ui.canvas->MatchWidthOrHeight = c.match;
        const Hud hud = BuildHud(ui);
        const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
        ExpectRect(hud.fire->ScreenRect(), c.fire, "fire on " + screen);
        ExpectRect(hud.bar->ScreenRect(), c.bar, "bar on " + screen);
        ExpectRect(hud.label->ScreenRect(), c.label, "label on " + screen);
    }
}

TEST(LayoutTest, HalfMatchBlendsWidthAndHeightScales) {
    UiTestWorld ui(1600, 600);
    // The reference resolution is left at its default, which the expected scale requires to be
    // 800x600.
    ui.canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    ui.canvas->MatchWidthOrHeight = 0.5f;
    // Width says 2, height says 1: the geometric mean.
    EXPECT_NEAR(ui.canvas->EffectiveScaleFactor(), std::sqrt(2.0f), 1e-5f);
}

TEST(LayoutTest, AnEmptyScreenLaysOutWithoutErrors) {
    UiTestWorld ui(0, 0);
    const Hud hud = BuildHud(ui);
    // Zero pixels over the reference size would give a scale of 0, so the canvas falls back to 1,
    // which keeps the rectangles below finite.
    EXPECT_FLOAT_EQ(ui.canvas->EffectiveScaleFactor(), 1.0f);
    for (const RectTransform* rect : {hud.fire, hud.bar, hud.label}) {
        const Rect r = rect->ScreenRect();
        EXPECT_TRUE(std::isfinite(r.Min.x) && std::isfinite(r.Max.y)) << rect->GetName();
    }
    // Gives the raycast something to test on a canvas without area, which must neither hit nor log
    // an error.
    hud.label->GetGameObject()->AddComponent<Image>();
    EXPECT_TRUE(EventSystem::Current()->RaycastAll({0.0f, 0.0f}).empty());
    ui.world.Step(2);
    EXPECT_EQ(ui.world.Logs().Count(LogLevel::Error), 0) << ui.world.Logs().Dump(LogLevel::Error);
}

TEST(LayoutTest, PullingTheRightOffsetShortensALineFromTheRight) {
    UiTestWorld ui;
    GameObject* frame = ui.Element("frame", {100.0f, 100.0f}, {200.0f, 20.0f}, nullptr, {0.0f, 0.0f});
    auto* line = ui.Element("line", {0.0f, 0.0f}, {0.0f, 0.0f}, frame)->GetComponent<RectTransform>();
    line->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f});
    const float width = line->LocalRect().Width();
    ASSERT_FLOAT_EQ(width, 200.0f);

    const float ratio = 0.37f;
    // Offsets are measured from the anchors, so a right offset is negative when it pulls inwards:
    // 200 - 0.37 * 200 = 126, which puts the right edge at 300 - 126 = 174.
    line->SetOffsetMax({-(width - ratio * width), 0.0f});
    ExpectRect(line->ScreenRect(), {{100, 100}, {174, 120}}, "37 percent");
    EXPECT_NEAR(line->OffsetMax().x, -126.0f, 1e-4f);
    EXPECT_EQ(line->OffsetMin(), Vector2(0.0f));

    line->SetOffsetMax({0.0f, 0.0f});
    ExpectRect(line->ScreenRect(), {{100, 100}, {300, 120}}, "full");
    // Moving the lower-left offset must not shift the opposite corner, although both depend on the
    // same stored size and position.
    line->SetOffsetMin({10.0f, 2.0f});
    ExpectRect(line->ScreenRect(), {{110, 102}, {300, 120}}, "left inset keeps the right edge");
}

TEST(LayoutTest, ScaledParentsScaleTheirChildrenAroundThePivot) {
    UiTestWorld ui;
    GameObject* panel = ui.Element("panel", {400.0f, 300.0f}, {100.0f, 100.0f});
    GameObject* icon = ui.Element("icon", {75.0f, 50.0f}, {10.0f, 10.0f}, panel);
    // The panel grows around its centre (400, 300). The icon's centre is 25 units right of it
    // before scaling and 50 after, so it lands at (450, 300), and its size doubles to 20.
    panel->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {{300, 200}, {500, 400}}, "panel");
    ExpectRect(icon->GetComponent<RectTransform>()->ScreenRect(), {{440, 290}, {460, 310}}, "icon");
}

TEST(LayoutTest, FilledImagesShowTheirFractionFromTheOrigin) {
    UiTestWorld ui;
    auto* image =
        ui.Element("bar", {0.0f, 0.0f}, {100.0f, 40.0f}, nullptr, {0.0f, 0.0f})->AddComponent<Image>();
    const Rect rect = image->GetRectTransform()->ScreenRect();
    image->DrawType = ImageType::Filled;
    // A quarter of the 100x40 rectangle is 25 units across or 10 units up. Origin 0 starts at the
    // left or bottom edge, origin 1 at the right or top edge.
    image->SetFillAmount(0.25f);
    const struct {
        FillMethod method;
        int origin;
        Rect shown;
    } cases[] = {
        {FillMethod::Horizontal, 0, {{0, 0}, {25, 40}}}, {FillMethod::Horizontal, 1, {{75, 0}, {100, 40}}},
        {FillMethod::Vertical, 0, {{0, 0}, {100, 10}}},  {FillMethod::Vertical, 1, {{0, 30}, {100, 40}}},
        {FillMethod::Radial360, 2, {{0, 0}, {100, 40}}},
    };
    // The last row leaves the image set to a radial fill from origin 2, which the angle checks
    // after the loop rely on. A radial fill keeps the full rectangle and shows its fraction
    // through the sweep: -360 * 0.25 = -90 degrees.
    for (const auto& c : cases) {
        image->Method = c.method;
        image->FillOrigin = c.origin;
        ExpectRect(
            image->FilledRect(rect), c.shown,
            "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin));
    }
    EXPECT_FLOAT_EQ(image->RadialStartAngle(), 90.0f);
    EXPECT_FLOAT_EQ(image->RadialSweep(), -90.0f);

    image->DrawType = ImageType::Simple;
    ExpectRect(image->FilledRect(rect), rect, "simple ignores the fill");
    // Amounts are clamped to the range 0 to 1.
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-2.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    // NaN compares false with everything and can slip through a plain clamp, so it has to come out
    // as 0.
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

TEST(LayoutTest, CanvasGroupOpacityMultipliesDownTheTree) {
    UiTestWorld ui;
    GameObject* panel = ui.Element("panel", {400.0f, 300.0f}, {200.0f, 200.0f});
    GameObject* inner = ui.Element("inner", {100.0f, 100.0f}, {50.0f, 50.0f}, panel);
    auto* image = inner->AddComponent<Image>();
    image->Color.w = 0.5f;
    panel->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->Alpha = 0.8f;
    // Image alpha 0.5 times inner group 0.8 times panel group 0.5 is 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
    // Only the groups above are dropped; the element's own group still counts, leaving 0.5 * 0.8 =
    // 0.4.
    innerGroup->IgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
}

TEST(LayoutTest, AWorldCanvasLivesInWorldUnitsOnItsTransform) {
    UiTestWorld ui;
    GameObject* labelCanvas = ui.world.CreateObject("bot label");
    auto* canvas = labelCanvas->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::WorldSpace;
    auto* canvasRect = labelCanvas->AddComponent<RectTransform>();
    canvasRect->SizeDelta = {200.0f, 50.0f};
    labelCanvas->GetTransform()->SetPosition({10.0f, 2.0f, 5.0f});
    // One canvas unit becomes 0.01 world units, so the 200x50 canvas measures 2 by 0.5 in the
    // world.
    labelCanvas->GetTransform()->SetLocalScale(Vector3(0.01f));

    GameObject* name = ui.world.CreateObject("name", labelCanvas->GetTransform());
    auto* rect = name->AddComponent<RectTransform>();
    rect->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(rect->GetCanvas(), canvas);
    // For a world canvas the rectangle is in the canvas's own units around its pivot, without the
    // transform's position or scale.
    ExpectRect(rect->ScreenRect(), {{-100, -25}, {100, 25}}, "canvas plane");
    const auto corners = rect->WorldCorners();
    // The transform applies to the corners: 10 - 100 * 0.01 = 9 and 2 - 25 * 0.01 = 1.75. Corner 2
    // is the opposite one, at x = 10 + 1 = 11.
    EXPECT_NEAR(corners[0].x, 9.0f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 1.75f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 11.0f, 1e-4f);
    EXPECT_NEAR(corners[2].z, 5.0f, 1e-4f);

    name->AddComponent<Image>();
    // The point (0, 0) lies inside the rectangle of -100 to 100, so it would be hit if the canvas
    // were treated as a screen canvas.
    EXPECT_TRUE(EventSystem::Current()->RaycastAll({0.0f, 0.0f}).empty())
        << "world canvases take no pointer input";
}

}  // namespace
}  // namespace engine
