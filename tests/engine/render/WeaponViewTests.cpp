#include <filesystem>
#include <string>

#include "app/FlowPlayer.h"
#include "app/SimulationModules.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "framework/Bootstrap.h"
#include "match/MenuUIScreen.h"
#include "player/MobileInput.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// The camera that draws `object`: the last by depth whose mask holds its layer.
const Camera* DrawnBy(const GameObject& object) {
    const Camera* found = nullptr;
    for (const Camera* camera : Camera::AllByDepth()) {
        if (camera->DrawsLayer(object.Layer())) found = camera;
    }
    return found;
}

// Whether some piece of the named hand of the weapon in use lies in the player's view.
bool HandInView(Engine& engine, const std::string& side) {
    for (const char* piece : {"Hand", "Fingers", "Thumb"}) {
        const GameObject* part = engine.Find(side + piece);
        const Camera* camera = part ? DrawnBy(*part) : nullptr;
        if (!camera) continue;
        const Vector3 screen = camera->WorldToScreenPoint(part->GetTransform()->Position());
        if (screen.z > 0.0f && screen.x >= 0.0f && screen.x < static_cast<float>(Screen::Width()) &&
            screen.y >= 0.0f && screen.y < static_cast<float>(Screen::Height()))
            return true;
    }
    return false;
}

// The weapons in the player's hands, drawn by their own camera over the world (never into a wall
// the player stands at): from the hip both hands are in sight, aimed at least the one holding the
// gun's front (the grip hand drops below the view as the sights come up). The pictures go to
// $TMPDIR/weapons/ to be looked at.
TEST(WeaponView, BothHandsHoldEachWeaponInSightFromTheHipAndAimed) {
    OffscreenWorld view(1280, 720);
    Engine& engine = view.world.GetEngine();
    ASSERT_EQ(ProjectLoader::Load(engine), 0);
    AddSimulationModules(engine, true).LoadScene(0);
    for (int frame = 0; frame < 120 && !FlowPlayer::MenuReady(); ++frame) view.Frames(1);
    ASSERT_TRUE(FlowPlayer::MenuReady());
    FlowPlayer::Menu()->MapButton(2)->OnClick.Invoke();
    for (int frame = 0; frame < 900 && FlowPlayer::State() != Veltrum::GameStateID::Game; ++frame)
        view.Frames(1);
    ASSERT_EQ(FlowPlayer::State(), Veltrum::GameStateID::Game);
    // The on-screen controls' record drives the weapons, as on a phone.
    MobileInput::Instance->IsMobile = true;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "weapons";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        int weapon;
        bool aim;
        bool gripHand;
    };
    for (const Case& c : {Case{"rifle-hip", 0, false, true}, Case{"rifle-aimed", 0, true, false},
                          Case{"handgun-hip", 1, false, true}, Case{"handgun-aimed", 1, true, true}}) {
        MobileInput::Instance->WeaponId = c.weapon;
        MobileInput::Instance->Scope = c.aim;
        view.Frames(40);
        view.Shot().WritePng((folder / (std::string(c.name) + ".png")).string());
        // Drawn after the world over cleared depth, so a wall at arm's length cannot cut into it.
        const GameObject* hand = engine.Find("LeftHand");
        ASSERT_NE(hand, nullptr) << c.name;
        const Camera* camera = DrawnBy(*hand);
        ASSERT_NE(camera, nullptr) << c.name;
        EXPECT_EQ(camera->ClearFlags, CameraClearFlags::DepthOnly) << c.name;
        EXPECT_FALSE(Camera::Main()->DrawsLayer(hand->Layer())) << c.name;
        if (c.gripHand) {
            EXPECT_TRUE(HandInView(engine, "Right")) << c.name;
        }
        EXPECT_TRUE(HandInView(engine, "Left")) << c.name;
    }
}

}  // namespace
}  // namespace engine
