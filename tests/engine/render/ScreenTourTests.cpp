#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/FlowPlayer.h"
#include "app/SimulationModules.h"
#include "combat/CharacterHealth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LabelLayout.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/Bootstrap.h"
#include "match/MenuUIScreen.h"
#include "player/MobileInput.h"
#include "player/Player.h"
#include "tests/engine/render/OffscreenWorld.h"
#include "ui/PausePanel.h"

namespace engine {
namespace {

// Every screen a player meets, from the menu through a match to each result, on a screen of the
// given size in pixels.
class ScreenTour : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    ScreenTour() : view(std::get<0>(GetParam()), std::get<1>(GetParam())) {}

    void Shoot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "screens";
        std::filesystem::create_directories(folder);
        const std::string size = std::to_string(view.Shot().Width) + "x" + std::to_string(view.Shot().Height);
        view.Shot().WritePng((folder / (size + "-" + name + ".png")).string());
    }

    // The on-screen rectangle of the named HUD element (a touch control, a bar, the board), its
    // label included where it hangs below it.
    static GameObject* Below(GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        for (Transform* child : root->GetTransform()->Children()) {
            GameObject* object = child->GetGameObject();
            if (object->GetName() == name) return object;
            if (GameObject* found = Below(object, name)) return found;
        }
        return nullptr;
    }
    static std::optional<Rect> Place(GameObject* root, const std::string& name) {
        GameObject* object = Below(root, name);
        const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
        if (!rect) return std::nullopt;
        Rect whole = rect->ScreenRect();
        for (Transform* child : object->GetTransform()->Children()) {
            const RectTransform* label = child->GetGameObject()->GetComponent<RectTransform>();
            if (!label || child->GetGameObject()->GetName() != "Label") continue;
            const Rect below = label->ScreenRect();
            whole = {glm::min(whole.Min, below.Min), glm::max(whole.Max, below.Max)};
        }
        return whole;
    }

    OffscreenWorld view;
};

// The match as a phone shows it: every touch control, its label and every HUD widget lies whole on
// the screen and apart from the others, so no thumb covers a number and no word is cut.
TEST_P(ScreenTour, TouchControlsAndHudFitApartAndEveryScreenIsDrawn) {
    Engine& engine = view.world.GetEngine();
    ASSERT_EQ(ProjectLoader::Load(engine), 0);
    SceneManager& scenes = AddSimulationModules(engine, true);
    scenes.LoadScene(0);
    for (int frame = 0; frame < 120 && !FlowPlayer::MenuReady(); ++frame) view.Frames(1);
    Shoot("1-menu");
    // Touch controls on, as on a phone.
    if (MobileInput::Instance) MobileInput::Instance->IsMobile = false;
    Button* button = FlowPlayer::Menu() ? FlowPlayer::Menu()->MapButton(3) : nullptr;
    ASSERT_NE(button, nullptr);
    button->OnClick.Invoke();
    view.Frames(20);
    Shoot("2-loading");
    for (int frame = 0; frame < 900 && FlowPlayer::State() != Veltrum::GameStateID::Game; ++frame)
        view.Frames(1);
    view.Frames(10);
    Shoot("3-match");
    GameObject* touch = engine.Find("TouchControls");
    GameObject* hud = engine.Find("Hud");
    GameObject* board = engine.Find("GameScreen");
    const std::pair<GameObject*, const char*> names[] = {
        {touch, "Joystick"}, {touch, "Fire"},      {touch, "Scope"},    {touch, "Jump"},
        {touch, "Reload"},   {touch, "Grenade"},   {touch, "Weapon"},   {hud, "HealthBar"},
        {hud, "WeaponBar"},  {hud, "PauseButton"}, {board, "TimerBox"}, {board, "Leaderboard"}};
    std::vector<std::pair<std::string, Rect>> places;
    const Rect screen{{0.0f, 0.0f},
                      {static_cast<float>(view.Shot().Width), static_cast<float>(view.Shot().Height)}};
    for (const auto& [root, name] : names) {
        const std::optional<Rect> place = Place(root, name);
        ASSERT_TRUE(place) << name;
        EXPECT_TRUE(screen.Contains(place->Min) && screen.Contains(place->Max))
            << name << " is cut by the edge";
        for (const auto& [other, rect] : places)
            EXPECT_FALSE(LabelLayout::Overlap(*place, rect)) << name << " overlaps " << other;
        places.emplace_back(name, *place);
    }
    auto pauses = engine.FindObjectsOfType<PausePanel>();
    if (!pauses.empty()) {
        pauses.front()->OpenPanel();
        view.Frames(2);
        Shoot("4-pause");
        pauses.front()->OnButtonMainMenuClick();
        view.Frames(2);
        Shoot("5-exit-warning");
        pauses.front()->OnButtonCancelClick();
        pauses.front()->OnButtonContinueClick();
    }
    Veltrum::Bootstrap& framework = *Veltrum::Bootstrap::Instance();
    // The died screen as a player meets it: killed, the view where the player fell.
    Player* player = engine.FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    player->GetComponent<CharacterHealth>()->OnHit(CharacterHealth::FULL_HEALTH);
    for (int frame = 0; frame < 600 && FlowPlayer::State() != Veltrum::GameStateID::Died; ++frame)
        view.Frames(1);
    ASSERT_EQ(FlowPlayer::State(), Veltrum::GameStateID::Died);
    view.Frames(5);
    Shoot("6-died");
    // The died screen's wash dims the whole view, not a patch in its middle.
    const std::optional<Rect> wash = Place(engine.Find("DiedScreen"), "Panel");
    ASSERT_TRUE(wash.has_value());
    EXPECT_LE(wash->Min.x, 0.0f);
    EXPECT_LE(wash->Min.y, 0.0f);
    EXPECT_GE(wash->Max.x, static_cast<float>(view.Shot().Width));
    EXPECT_GE(wash->Max.y, static_cast<float>(view.Shot().Height));
    for (const auto& [state, name] :
         {std::pair{Veltrum::GameStateID::Win, "7-win"}, std::pair{Veltrum::GameStateID::Lost, "8-lose"},
          std::pair{Veltrum::GameStateID::Draw, "9-draw"}}) {
        framework.ChangeGameState(state);
        view.Frames(3);
        Shoot(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenTour,
                         ::testing::Values(std::tuple{1280, 720}, std::tuple{2340, 1080},
                                           std::tuple{960, 540}));

}  // namespace
}  // namespace engine
