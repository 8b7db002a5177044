/*
 * Flies the viewer's camera with scripted key presses in a stepped test world and checks where it
 * ends up. The fixture puts a floor and a camera in place, and its helpers turn key presses into
 * simulated time. The tests cover the limits around the level, the key that lifts them and the key
 * that quits.
 */
#include <gtest/gtest.h>

#include "app/FreeFlyCamera.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::KeyCode;

// A 10 m square floor and the viewer's camera above its middle, looking along +Z.
class FreeFlyCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.GetEngine().AddModule(std::make_unique<engine::PhysicsWorld>());
        input = &engine::ScriptedInput::Install(world.GetEngine());
        // Centred on the origin, so the floor's edges lie at -5 and +5 along x and z.
        world.CreateObject("Floor")->AddComponent<engine::BoxCollider>()->Size = {10.0f, 1.0f, 10.0f};
        engine::GameObject* camera = world.CreateObject("Camera");
        camera->GetTransform()->SetPosition({0.0f, 2.0f, 0.0f});
        flyer = camera->AddComponent<FreeFlyCamera>();
        world.Step();
    }
    engine::Vector3 FlyForwardAndUp(float seconds) {
        input->PressKey(KeyCode::W);
        input->PressKey(KeyCode::E);
        world.StepSeconds(seconds);
        input->ReleaseKey(KeyCode::W);
        input->ReleaseKey(KeyCode::E);
        world.Step();
        return flyer->GetTransform()->Position();
    }
    // The key gets one step down and one step up, so a second tap of the same key counts as a new
    // press.
    void Tap(KeyCode key) {
        input->PressKey(key);
        world.Step();
        input->ReleaseKey(key);
        world.Step();
    }

    engine::TestWorld world;
    engine::ScriptedInput* input = nullptr;
    FreeFlyCamera* flyer = nullptr;
};

TEST_F(FreeFlyCameraTest, StaysInsideTheLevelUntilNoclipIsToggled) {
    ASSERT_TRUE(flyer->LevelBounds().has_value());
    // Thirty seconds is meant to be more than enough to reach both limits. The side limit is
    // measured from the floor's edge, the height limit from the camera's starting height of 2 m.
    const engine::Vector3 held = FlyForwardAndUp(30.0f);
    EXPECT_NEAR(held.z, 5.0f + flyer->SideMargin, 1e-3f);
    EXPECT_NEAR(held.y, 2.0f + flyer->HeightMargin, 1e-3f);

    Tap(KeyCode::N);
    EXPECT_GT(FlyForwardAndUp(5.0f).z, held.z + 10.0f);
    Tap(KeyCode::N);
    // The camera is far outside when the limits return, so it must be brought back in even with
    // the forward key held.
    EXPECT_LE(FlyForwardAndUp(1.0f).z, flyer->LevelBounds()->Max().z + 1e-3f);
}

TEST_F(FreeFlyCameraTest, EscapeQuits) {
    EXPECT_FALSE(world.GetEngine().QuitRequested());
    Tap(KeyCode::Escape);
    EXPECT_TRUE(world.GetEngine().QuitRequested());
}

}  // namespace
