/*
 * Drives a physics body through scripted finger and key input and checks the velocity that
 * results, then checks how a camera trails that body. The fixture wires stick, movement component
 * and rigidbody together, so each test only changes the input, steps some frames and reads the
 * body. Input takes effect through stepping, so every expectation follows a Step call.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "kit/PlayerCamera.h"
#include "kit/PlayerMovement.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// A body floating free (no gravity, nothing to touch) moved by a stick centred at (200, 200)
// with a radius of 100 pixels, or by the keys.
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.world.GetEngine().AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::GameObject* stick = ui.Element("Stick", Vector2(200.0f), Vector2(200.0f));
        stick->AddComponent<engine::Image>();
        joystick = stick->AddComponent<engine::Joystick>();

        engine::GameObject* farmer = ui.world.CreateObject("Farmer");
        farmer->AddComponent<engine::CapsuleCollider>();
        body = farmer->AddComponent<engine::Rigidbody>();
        // Without gravity the measured speed holds nothing but what the movement component gives
        // the body.
        body->UseGravity = false;
        movement = farmer->AddComponent<PlayerMovement>();
        movement->_joystick = joystick;
        Step(2);
    }
    void Step(int frames) { ui.world.Step(frames); }
    float Speed() const { return glm::length(body->Velocity()); }

    KitTestWorld ui;
    engine::Joystick* joystick = nullptr;
    engine::Rigidbody* body = nullptr;
    PlayerMovement* movement = nullptr;
};

// The finger rests 50 pixels right of the centre, half the 100 pixel radius, so the stick reads
// 0.5. Squared, that is a quarter of full speed, hence 2.5.
TEST_F(MovementTest, SpeedGrowsWithTheSquareOfTheSticksDeflection) {
    ui.input.FingerDown(0, Vector2(200.0f));
    ui.input.FingerMoveTo(0, Vector2(250.0f, 200.0f));
    Step(5);
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(Speed(), 2.5f, 1e-3f);
    EXPECT_GT(body->Velocity().x, 0.0f);
    ui.input.FingerUp(0);
    Step(3);
    EXPECT_NEAR(Speed(), 0.0f, 1e-4f);
}

TEST_F(MovementTest, KeysWalkAtFullSpeedAndADiagonalIsNoFaster) {
    const struct {
        std::vector<KeyCode> keys;
        Vector3 direction;
    } cases[] = {
        {{KeyCode::W}, {0.0f, 0.0f, 1.0f}},
        {{KeyCode::A}, {-1.0f, 0.0f, 0.0f}},
        {{KeyCode::W, KeyCode::D}, glm::normalize(Vector3(1.0f, 0.0f, 1.0f))},
        {{KeyCode::W, KeyCode::S}, {0.0f, 0.0f, 0.0f}},
    };
    // Keys are released and two frames stepped after each case, so no direction leaks into the
    // next one. W with S cancels to zero.
    for (const auto& c : cases) {
        for (KeyCode key : c.keys) ui.input.PressKey(key);
        Step(5);
        const Vector3 expected = c.direction * movement->_movementSpeed;
        EXPECT_NEAR(glm::distance(body->Velocity(), expected), 0.0f, 1e-3f) << c.keys.size();
        for (KeyCode key : c.keys) ui.input.ReleaseKey(key);
        Step(2);
    }
}

TEST_F(MovementTest, TheCameraFollowsOnlyTheChosenAxes) {
    engine::GameObject* cameraObject = ui.world.CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<PlayerCamera>();
    camera->Target = body->GetTransform();
    camera->Offset = {0.0f, 10.0f, -8.0f};
    // So high a speed lets the camera catch up within the five frames below.
    camera->_movementSpeed = 1000.0f;
    Step(2);
    // The expected place is target plus offset on x and z: 3 + 0 and 4 - 8 = -4. Following y as
    // well would give 15.
    body->GetTransform()->SetPosition({3.0f, 5.0f, 4.0f});
    Step(5);
    const Vector3 at = cameraObject->GetTransform()->Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    EXPECT_NEAR(at.y, 10.0f, 1e-3f);  // the height is kept while the player jumps
    EXPECT_NEAR(at.z, -4.0f, 1e-3f);
}

}  // namespace
}  // namespace Tessivar::testing
