/*
 * Boots the game in a 640 by 360 offscreen window from a prepared player record and checks, by the
 * world width the renderer reports, which render scale reaches the drawing. The fixture brings the
 * game to its menu and hands the renderer's settings to RenderScaleSetting; one test then moves
 * the pause panel's slider and reads the stored text, the other passes bad values to Apply.
 * Storage and attachment are static, so they outlive a single test unless tear-down clears them.
 */
#include <limits>
#include <string>

#include "app/FlowPlayer.h"
#include "app/SimulationModules.h"
#include "engine/core/Engine.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "match/MenuUIScreen.h"
#include "tests/engine/render/OffscreenWorld.h"
#include "ui/PausePanel.h"
#include "ui/RenderScaleSetting.h"

namespace engine {
namespace {

// The game in an offscreen window whose player data holds a render scale of 75 %.
class RenderScaleSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Veltrum::SaveExtension::Reset();
        // The record has to be in place before the project and scene load, so that the menu's
        // first frames can already use it.
        Veltrum::SaveExtension::Storage().SetText(Veltrum::PlayerDataInstaller::saveKey,
                                                  R"({"MatchId":3,"RenderScale":0.75})");
        Engine& engine = view.world.GetEngine();
        ASSERT_EQ(ProjectLoader::Load(engine), 0);
        AddSimulationModules(engine, true).LoadScene(0);
        // At a sixtieth of a second per frame the wait is at most two seconds of game time; the
        // assertion after it catches a menu that never came.
        for (int frame = 0; frame < 120 && !FlowPlayer::MenuReady(); ++frame) view.Frames(1);
        ASSERT_TRUE(FlowPlayer::MenuReady());
        RenderScaleSetting::Attach(&view.GetRenderer().Settings());
    }
    void TearDown() override {
        // The settings live in the renderer owned by view, which is destroyed only after TearDown,
        // so the pointer is replaced while it is still valid.
        RenderScaleSetting::Attach(nullptr);
        Veltrum::SaveExtension::Reset();
    }

    static std::string Stored() {
        return Veltrum::SaveExtension::Storage().GetText(Veltrum::PlayerDataInstaller::saveKey);
    }
    int DrawnWidth() {
        // Stats tell of the last frame drawn, so a changed scale shows only after a new one: 640 *
        // 0.75 = 480.
        view.Frames(1);
        return view.GetRenderer().Stats().WorldWidth;
    }

    OffscreenWorld view{640, 360};
};

TEST_F(RenderScaleSettingTest, TheStoredScaleDrawsTheGameAndTheSettingRowChangesAndStoresIt) {
    EXPECT_EQ(DrawnWidth(), 480) << "the stored 75 % from the menu on";
    FlowPlayer::Menu()->MapButton(2)->OnClick.Invoke();
    for (int frame = 0; frame < 900 && FlowPlayer::State() != Veltrum::GameStateID::Game; ++frame)
        view.Frames(1);
    PausePanel* panel = view.world.GetEngine().FindObjectOfType<PausePanel>();
    ASSERT_NE(panel, nullptr);
    panel->OpenPanel();
    view.Frames(2);
    GameObject* row = view.world.GetEngine().Find("RenderScale");
    ASSERT_NE(row, nullptr);
    auto* slider = row->GetComponentInChildren<Slider>();
    auto* shown = row->GetTransform()->Find("Value")->GetGameObject()->GetComponent<Text>();
    ASSERT_NE(slider, nullptr);
    // The slider holds a step, not the scale itself: 0 stands for 50 %, 1 for 75 %, and 3 draws
    // the full 640.
    EXPECT_EQ(slider->Value(), 1.0f) << "the 75 % step";
    EXPECT_EQ(shown->Value, "75%");

    slider->SetValue(0.0f);
    EXPECT_EQ(shown->Value, "50%");
    EXPECT_EQ(DrawnWidth(), 320) << "applied while the panel is open";
    EXPECT_EQ(Stored().find("\"RenderScale\":0.5"), std::string::npos) << "stored only on closing";
    panel->OnButtonContinueClick();
    EXPECT_NE(Stored().find("\"RenderScale\":0.5"), std::string::npos) << Stored();
    slider->SetValue(3.0f);
    EXPECT_EQ(DrawnWidth(), 640);
}

TEST_F(RenderScaleSettingTest, AScaleThatDrawsNothingIsRefusedAndTheFrameKeepsItsSize) {
    ASSERT_EQ(DrawnWidth(), 480);
    const int errors = view.world.Logs().Count(LogLevel::Error);
    // Each of the five values must log one error, hence errors + 5 below; 0.3 and 1.5 show that
    // positive numbers can be out of range too.
    for (const float bad : {0.0f, -0.5f, 0.3f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
        RenderScaleSetting::Apply(bad);
        EXPECT_EQ(DrawnWidth(), 480) << bad;
    }
    EXPECT_EQ(view.world.Logs().Count(LogLevel::Error), errors + 5);
    EXPECT_TRUE(view.world.Logs().Contains(LogLevel::Error, "render scale -0.5 refused"));
    // Set on the renderer directly, a scale that is no number draws the whole frame.
    view.GetRenderer().Settings().RenderScale = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(DrawnWidth(), 640);
}

}  // namespace
}  // namespace engine
