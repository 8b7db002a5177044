#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/render/HouseAdvertOverlay.h"
#include "engine/render/LabelSight.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// A black screen with one pixel-sized screen canvas.
class UiCanvas : public OffscreenWorld {
public:
    UiCanvas() {
        Camera({0, 0, -5}, {0, 0, 0});
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // An element anchored at `anchor` of its parent, its pivot on the anchor, `size` pixels big.
    GameObject* Element(const Vector2& anchor, const Vector2& size, GameObject* parent = nullptr) {
        GameObject* object = world.CreateObject("Element", (parent ? parent : canvas)->GetTransform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = anchor;
        rect->SizeDelta = size;
        return object;
    }
    Image* Box(const Vector2& anchor, const Vector2& size, const Color& colour,
               GameObject* parent = nullptr) {
        auto* image = Element(anchor, size, parent)->AddComponent<Image>();
        image->Color = colour;
        return image;
    }

    // Pixels of a screen rectangle (origin bottom left) brighter than `threshold`.
    int BrightPixels(const RgbaImage& shot, const Rect& rect, float threshold = 0.5f) const {
        int count = 0;
        for (int y = static_cast<int>(rect.Min.y); y < static_cast<int>(rect.Max.y); ++y) {
            for (int x = static_cast<int>(rect.Min.x); x < static_cast<int>(rect.Max.x); ++x) {
                if (Brightness(shot.At(x, shot.Height - 1 - y)) > threshold) ++count;
            }
        }
        return count;
    }
    Color ScreenPixel(const RgbaImage& shot, int x, int y) const { return shot.At(x, shot.Height - 1 - y); }

    GameObject* canvas = nullptr;
};

struct Corner {
    Vector2 anchor;
    Color colour;
};

const Corner Corners[] = {
    {{0, 0}, {1, 0, 0, 1}}, {{1, 0}, {0, 1, 0, 1}}, {{0, 1}, {0, 0, 1, 1}}, {{1, 1}, {1, 1, 0, 1}}};

void ExpectCornersAt(UiCanvas& ui, const RgbaImage& shot, int width, int height) {
    for (const Corner& corner : Corners) {
        // 10 pixels in from the screen's corner, inside the 40-pixel box anchored there.
        const int x = corner.anchor.x > 0 ? width - 10 : 10;
        const int y = corner.anchor.y > 0 ? height - 10 : 10;
        const Color pixel = ui.ScreenPixel(shot, x, y);
        EXPECT_NEAR(pixel.x, corner.colour.x, 0.02f)
            << "corner " << corner.anchor.x << "," << corner.anchor.y;
        EXPECT_NEAR(pixel.y, corner.colour.y, 0.02f)
            << "corner " << corner.anchor.x << "," << corner.anchor.y;
        EXPECT_NEAR(pixel.z, corner.colour.z, 0.02f)
            << "corner " << corner.anchor.x << "," << corner.anchor.y;
    }
}

// Below full render scale the world is drawn small and stretched, but the screen's canvases are
// drawn at the window's pixels: an opaque panel with letters on it is the same pixel for pixel as
// at full scale (stretched with the world, its letters' edges would blur).
TEST(UiRender, ScreenCanvasesStaySharpAtALowRenderScale) {
    UiCanvas ui;
    ui.app->GetRenderer().Settings().KeepFrame = true;
    ui.Shape("cube", "#d0d0d0", {-1.5f, 0.0f, 0.0f}, Vector3(1.5f));
    Image* panel = ui.Box({0.75f, 0.5f}, {240, 90}, {0.1f, 0.12f, 0.2f, 1.0f});
    auto* label = ui.Element({0.5f, 0.5f}, {240, 90}, panel->GetGameObject())->AddComponent<Text>();
    label->Value = "Kills 12";
    label->FontSize = 36;
    label->Alignment = TextAnchor::MiddleCenter;
    const auto frame = [&ui](float scale) {
        ui.app->GetRenderer().Settings().RenderScale = scale;
        ui.Frames(2);
        return ui.Shot();
    };
    const RgbaImage full = frame(1.0f);
    const RgbaImage half = frame(0.5f);
    EXPECT_EQ(ui.GetRenderer().Stats().WorldWidth, 320);
    ASSERT_EQ(half.Width, 640);
    ASSERT_EQ(half.Height, 360);
    const Rect area = panel->GetRectTransform()->ScreenRect();
    ASSERT_GT(ui.BrightPixels(full, area), 150) << "letters on the panel";
    int differing = 0;
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y) {
        for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x) {
            const Vector3 step =
                glm::abs(Vector3(ui.ScreenPixel(full, x, y)) - Vector3(ui.ScreenPixel(half, x, y)));
            if (std::max({step.x, step.y, step.z}) > 2.5f / 255.0f) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(Brightness(ui.ScreenPixel(half, 160, 180)), 0.2f) << "the world still shows beside it";
}

// Anchored images stay in their corners, and a label's letters stay inside its rectangle, also
// after the window's drawable is resized.
TEST(UiRender, AnchoredImagesAndTextFollowAResize) {
    UiCanvas ui;
    // An offscreen surface keeps its first size, so the resized frame is read from our own buffer.
    ui.app->GetRenderer().Settings().KeepFrame = true;
    for (const Corner& corner : Corners) ui.Box(corner.anchor, {40, 40}, corner.colour);
    auto* label = ui.Element({0.5f, 0.5f}, {300, 60})->AddComponent<Text>();
    label->Value = "Kills 12";
    label->FontSize = 40;
    label->Alignment = TextAnchor::MiddleCenter;
    ui.Frames(1);
    RgbaImage shot = ui.Shot();
    ExpectCornersAt(ui, shot, 640, 360);
    const Rect labelRect = label->GetRectTransform()->ScreenRect();
    EXPECT_GT(ui.BrightPixels(shot, labelRect), 200) << "letters inside the label";
    EXPECT_EQ(ui.BrightPixels(shot, Rect{{0, labelRect.Max.y + 2}, {640, labelRect.Max.y + 40}}), 0)
        << "nothing above the label";

    ui.app->GetWindow().SetSize(800, 500);
    ui.Frames(2);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 500);
    shot = ui.Shot();
    ASSERT_EQ(shot.Width, 800);
    ASSERT_EQ(shot.Height, 500);
    ExpectCornersAt(ui, shot, 800, 500);
    EXPECT_GT(ui.BrightPixels(shot, Rect{{250, 220}, {550, 280}}), 200) << "the label stays centred";
}

// A label drawn frame after frame shows each change of its text, rectangle, colour and opacity
// the frame it happens, not the letters of an earlier frame.
TEST(UiRender, LabelShowsEachChangeTheFrameItHappens) {
    UiCanvas ui;
    GameObject* element = ui.Element({0.0f, 0.5f}, {600, 200});
    auto* label = element->AddComponent<Text>();
    label->Value = "I";
    label->FontSize = 40;
    label->Alignment = TextAnchor::MiddleLeft;
    const Rect right{{100, 80}, {600, 280}};
    const auto redPixels = [](const RgbaImage& shot) {
        int count = 0;
        for (int y = 80; y < 280; ++y) {
            for (int x = 100; x < 600; ++x) count += shot.At(x, shot.Height - 1 - y).x > 0.5f ? 1 : 0;
        }
        return count;
    };
    ui.Frames(2);
    EXPECT_EQ(ui.BrightPixels(ui.Shot(), right), 0) << "one letter, at the left";
    label->Value = "I I I I I I I I I I I I I I I I";
    ui.Frames(1);
    EXPECT_GT(ui.BrightPixels(ui.Shot(), right), 100) << "the longer text reaches right";
    label->Color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    ui.Frames(1);
    EXPECT_EQ(ui.BrightPixels(ui.Shot(), right), 0) << "red, not white";
    EXPECT_GT(redPixels(ui.Shot()), 100) << "red letters";
    label->Color = Color(1.0f, 0.0f, 0.0f, 0.3f);
    ui.Frames(1);
    EXPECT_EQ(redPixels(ui.Shot()), 0) << "faded";
    label->Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    element->GetComponent<RectTransform>()->SizeDelta = {60, 200};
    ui.Frames(1);
    EXPECT_EQ(ui.BrightPixels(ui.Shot(), right), 0) << "wrapped into a narrow box";
}

// A horizontal fill shows only its filled part; a transparent canvas group hides its subtree and
// a half one lets the background through.
TEST(UiRender, FillAndCanvasGroupOpacity) {
    UiCanvas ui;
    Image* bar = ui.Box({0, 0.5f}, {200, 20}, {1, 1, 1, 1});
    bar->DrawType = ImageType::Filled;
    bar->Method = FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    GameObject* hiddenPanel = ui.Element({1, 0.5f}, {100, 100});
    hiddenPanel->AddComponent<CanvasGroup>()->Alpha = 0.0f;
    ui.Box({0.5f, 0.5f}, {100, 100}, {1, 1, 1, 1}, hiddenPanel);
    GameObject* halfPanel = ui.Element({0.5f, 0}, {100, 100});
    halfPanel->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    ui.Box({0.5f, 0.5f}, {100, 100}, {1, 1, 1, 1}, halfPanel);
    ui.Frames(1);
    const RgbaImage shot = ui.Shot();

    EXPECT_GT(Brightness(ui.ScreenPixel(shot, 25, 180)), 0.9f) << "inside the filled quarter";
    EXPECT_LT(Brightness(ui.ScreenPixel(shot, 100, 180)), 0.05f) << "past the fill";
    EXPECT_EQ(ui.BrightPixels(shot, Rect{{540, 130}, {640, 230}}, 0.05f), 0) << "fully transparent group";
    EXPECT_NEAR(Brightness(ui.ScreenPixel(shot, 320, 50)), 0.5f, 0.05f) << "half transparent group";
}

// Canvas groups' opacities multiply down the tree, a group that ignores its parents starts
// afresh, and a group above the canvas' own object counts as well.
TEST(UiRender, CanvasGroupsMultiplyDownTheTree) {
    UiCanvas ui;
    struct Case {
        Vector2 Anchor;
        float Outer;
        float Inner;
        bool InnerIgnoresParents;
        float Expected;
    };
    const Case cases[] = {
        {{0.25f, 0.5f}, 0.5f, 0.5f, false, 0.25f},
        {{0.75f, 0.5f}, 0.5f, 0.8f, true, 0.8f},
    };
    for (const Case& c : cases) {
        GameObject* outer = ui.Element(c.Anchor, {120, 120});
        outer->AddComponent<CanvasGroup>()->Alpha = c.Outer;
        GameObject* inner = ui.Element({0.5f, 0.5f}, {80, 80}, outer);
        auto* group = inner->AddComponent<CanvasGroup>();
        group->Alpha = c.Inner;
        group->IgnoreParentGroups = c.InnerIgnoresParents;
        ui.Box({0.5f, 0.5f}, {40, 40}, {1, 1, 1, 1}, inner);
    }
    GameObject* holder = ui.world.CreateObject("Holder");
    holder->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    GameObject* second = ui.world.CreateObject("Second canvas", holder->GetTransform());
    second->AddComponent<Canvas>();
    ui.Box({0.5f, 0.15f}, {40, 40}, {1, 1, 1, 1}, second);
    ui.Frames(1);
    const RgbaImage shot = ui.Shot();
    for (const Case& c : cases) {
        // The outer element's pivot sits on its anchor, so its middle lies off the anchor.
        const Vector2 centre = c.Anchor * Vector2(640, 360) + (Vector2(0.5f) - c.Anchor) * 120.0f;
        EXPECT_NEAR(Brightness(ui.ScreenPixel(shot, static_cast<int>(centre.x), static_cast<int>(centre.y))),
                    c.Expected, 0.05f)
            << c.Outer << " over " << c.Inner;
    }
    EXPECT_NEAR(Brightness(ui.ScreenPixel(shot, 320, 54)), 0.5f, 0.05f) << "group above the canvas";
}

// Labels above fighters read the right way round however their object is turned: an "L" keeps
// its upright stroke on the left.
TEST(UiRender, WorldCanvasFacesTheCamera) {
    OffscreenWorld view;
    auto* camera = view.Camera({0, 0, -5}, {0, 0, 0})->GetComponent<Camera>();
    GameObject* tag = view.world.CreateObject("Name Tag");
    tag->GetTransform()->SetLocalScale(Vector3(0.01f));
    // Turned away from the camera: drawn in its own plane it would be mirrored.
    tag->GetTransform()->SetRotation(Math::Euler(0.0f, 180.0f, 0.0f));
    tag->AddComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
    tag->AddComponent<RectTransform>()->SizeDelta = {300, 300};
    auto* text = tag->AddComponent<Text>();
    text->Value = "L";
    text->FontSize = 200;
    text->Alignment = TextAnchor::MiddleCenter;
    // A label shows from the frame after its point was first found in sight.
    view.Frames(2);
    const RgbaImage shot = view.Shot();

    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    std::vector<int> inkPerColumn;
    int firstInk = -1;
    for (int x = static_cast<int>(centre.x) - 150; x < static_cast<int>(centre.x) + 150; ++x) {
        int ink = 0;
        for (int y = 0; y < shot.Height; ++y) ink += Brightness(shot.At(x, y)) > 0.5f ? 1 : 0;
        if (ink > 0 && firstInk < 0) firstInk = static_cast<int>(inkPerColumn.size());
        inkPerColumn.push_back(ink);
    }
    ASSERT_GE(firstInk, 0) << "the label is drawn";
    const auto lastInk =
        static_cast<int>(
            std::find_if(inkPerColumn.rbegin(), inkPerColumn.rend(), [](int ink) { return ink > 0; }).base() -
            inkPerColumn.begin()) -
        1;
    EXPECT_GT(inkPerColumn[static_cast<size_t>(firstInk + 2)],
              3 * inkPerColumn[static_cast<size_t>(lastInk - 2)]);
}

// A label shows whole while the point it hangs from is in sight, and not at all while a wall
// stands in front of that point, however much of the label itself the wall would cover.
TEST(UiRender, WorldLabelShowsWhileItsPointIsInSight) {
    struct Case {
        const char* name;
        Vector3 wall;
        bool shown;
    };
    for (const Case& c :
         {Case{"in the open", {3.0f, 0.0f, -2.0f}, true}, Case{"behind a wall", {0.0f, 0.0f, -2.0f}, false},
          Case{"its letters crossed by a wall", {0.9f, 0.4f, -2.5f}, true}}) {
        OffscreenWorld view;
        view.Camera({0, 0, -5}, {0, 0, 0});
        view.Shape("cube", "#808080", c.wall, {1.0f, 3.0f, 0.2f});
        GameObject* tag = view.world.CreateObject("Name Tag");
        tag->GetTransform()->SetLocalScale(Vector3(0.01f));
        tag->AddComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
        auto* rect = tag->AddComponent<RectTransform>();
        rect->SizeDelta = {300, 60};
        rect->Pivot = {0.5f, 0.0f};
        tag->AddComponent<Text>()->Value = "Viper";
        view.Frames(3);
        EXPECT_EQ(view.GetRenderer().ShownLabels().size(), c.shown ? 1u : 0u) << c.name;
    }
}

// A label over a fighter reads against a pale sky: its white letters are ringed with dark, and
// at half render scale they are drawn as sharp as at full scale.
TEST(UiRender, WorldLabelLettersAreRingedAndSharpAtEveryScale) {
    OffscreenWorld view;
    view.GetRenderer().Settings().KeepFrame = true;
    view.Camera({0, 0, -5}, {0, 0, 0}, Color(0.8f, 0.82f, 0.85f, 1.0f));
    GameObject* tag = view.world.CreateObject("Name Tag");
    tag->GetTransform()->SetLocalScale(Vector3(0.01f));
    tag->AddComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
    auto* rect = tag->AddComponent<RectTransform>();
    rect->SizeDelta = {150, 40};
    rect->Pivot = {0.5f, 0.0f};
    auto* text = tag->AddComponent<Text>();
    text->Value = "Viper";
    text->FontSize = 20;
    text->Alignment = TextAnchor::MiddleCenter;
    struct Ink {
        int letters = 0;
        int rim = 0;
    };
    const auto inkAt = [&view](float scale) {
        view.GetRenderer().Settings().RenderScale = scale;
        view.Frames(3);
        const RgbaImage shot = view.Shot();
        EXPECT_EQ(view.GetRenderer().ShownLabels().size(), 1u) << scale;
        Ink ink;
        if (view.GetRenderer().ShownLabels().empty()) return ink;
        const Rect area = view.GetRenderer().ShownLabels().front();
        for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max.y); ++y) {
            for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max.x); ++x) {
                const float b = Brightness(shot.At(x, shot.Height - 1 - y));
                ink.letters += b > 0.95f ? 1 : 0;
                ink.rim += b < 0.3f ? 1 : 0;
            }
        }
        return ink;
    };
    const Ink full = inkAt(1.0f);
    EXPECT_GT(full.letters, 60);
    EXPECT_GT(full.rim, full.letters / 2) << "dark around the letters";
    const Ink half = inkAt(0.5f);
    EXPECT_GE(half.letters, full.letters * 9 / 10) << "not stretched with the world";
    EXPECT_GE(half.rim, full.rim * 9 / 10);
}

// Each label is asked about only every few frames, yet follows its point: a wall sliding in front
// hides it, and the wall moving off shows it again, within a question and its answer.
TEST(UiRender, WorldLabelFollowsItsPointWhenAWallMoves) {
    OffscreenWorld view;
    view.Camera({0, 0, -5}, {0, 0, 0});
    GameObject* wall = view.Shape("cube", "#808080", {3.0f, 0.0f, -2.0f}, {1.0f, 3.0f, 0.2f});
    GameObject* tag = view.world.CreateObject("Name Tag");
    tag->GetTransform()->SetLocalScale(Vector3(0.01f));
    tag->AddComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
    tag->AddComponent<RectTransform>()->SizeDelta = {300, 60};
    tag->AddComponent<Text>()->Value = "Viper";
    view.Frames(3);
    ASSERT_EQ(view.GetRenderer().ShownLabels().size(), 1u) << "in the open";
    const int settle = LabelSight::ASK_EVERY + 1;
    // Every phase of the label's turn: the wall moves on each of the frames that follow.
    for (int phase = 0; phase < LabelSight::ASK_EVERY; ++phase) {
        wall->GetTransform()->SetPosition({0.0f, 0.0f, -2.0f});
        view.Frames(settle);
        EXPECT_TRUE(view.GetRenderer().ShownLabels().empty()) << "behind the wall, phase " << phase;
        wall->GetTransform()->SetPosition({3.0f, 0.0f, -2.0f});
        view.Frames(settle);
        EXPECT_EQ(view.GetRenderer().ShownLabels().size(), 1u) << "in the open again, phase " << phase;
        view.Frames(1);
    }
}

// The house advert covers the game while it shows, and its close button closes it.
TEST(UiRender, HouseAdvertShowsAndItsCloseButtonClosesIt) {
    UiCanvas ui;
    LocalAdvertSettings settings;
    settings.FillRate = 1.0f;
    settings.InitializationLatency = 0.0f;
    settings.LoadLatency = 0.0f;
    settings.AutoClose = false;
    auto service = std::make_unique<LocalAdvertService>(settings);
    LocalAdvertService& adverts = *service;
    ui.world.GetEngine().AddModule(std::move(service));
    adverts.Initialize("test-key", {});
    ui.Frames(2);
    adverts.LoadInterstitial();
    ui.Frames(2);
    ASSERT_TRUE(adverts.IsInterstitialReady());
    adverts.ShowInterstitial("death");
    ui.Frames(2);
    ASSERT_TRUE(adverts.HouseAdvertShowing());
    EXPECT_GT(Brightness(ui.ScreenPixel(ui.Shot(), 320, 210)), 0.3f)
        << "the advert's banner covers the frame";

    const Rect close = HouseAdvertOverlay::CloseButtonRect(640, 360);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = static_cast<int>(close.Center().x);
    press.button.y = 360 - static_cast<int>(close.Center().y);  // window rows from the top
    press.button.windowID = SDL_GetWindowID(ui.app->GetWindow().Handle());
    SDL_PushEvent(&press);
    ui.Frames(2);
    EXPECT_FALSE(adverts.HouseAdvertShowing());
    EXPECT_LT(Brightness(ui.ScreenPixel(ui.Shot(), 320, 210)), 0.05f) << "the game shows again";
}

}  // namespace
}  // namespace engine
