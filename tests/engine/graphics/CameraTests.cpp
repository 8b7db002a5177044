/*
 * Tests how cameras are chosen and how they map between world space and screen pixels. The fixture
 * fixes the screen at 800 by 600, and the expected pixel values are worked out from that size.
 * Projection is checked against hand calculations and by sending a pixel out as a ray and back
 * again.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // Puts the screen centre at (400, 300). The body runs after the world member is built, so this
    // size replaces whatever was set before.
    CameraTest() { Screen::SetSize(800, 600); }

    Camera* Make(const char* name, const char* tag = "Untagged") {
        GameObject* object = world.CreateObject(name);
        object->SetTag(tag);
        return object->AddComponent<Camera>();
    }

    TestWorld world;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Created first but without the main tag, so picking simply the oldest camera would fail the
    // next checks.
    Camera* weapon = Make("Weapon Camera");
    Camera* first = Make("Main", "MainCamera");
    Camera* second = Make("Spare", "MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    weapon->Depth = -1.0f;
    first->SetEnabled(true);
    // The second camera's object is still inactive, so it is missing from the list.
    EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{weapon, first}));
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    Camera* camera = Make("Main", "MainCamera");
    camera->GetTransform()->SetPosition({1.0f, 2.0f, -10.0f});
    camera->GetTransform()->SetRotation(Math::Euler(0.0f, 30.0f, 0.0f));
    const Vector3 ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 5.0f;
    // A point straight ahead lands in the centre whatever the camera's pose, and z carries its
    // distance of 5 in front of the camera.
    const Vector3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);

    for (const Vector3 pixel :
         {Vector3(0, 0, 0), Vector3(800, 600, 0), Vector3(123, 456, 0), Vector3(700, 50, 0)}) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
        // Every point along the ray projects to the same pixel, so the distance of 20 is
        // arbitrary.
        const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(20.0f));
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
    }
}

TEST_F(CameraTest, FieldOfViewSetsHowFarFromCentreAPointLands) {
    Camera* camera = Make("Main");
    const Vector3 point(0.0f, 1.0f, 10.0f);
    camera->FieldOfView = 60.0f;
    const float wide = camera->WorldToScreenPoint(point).y - 300.0f;
    camera->FieldOfView = 10.0f;  // zoomed through a scope
    const float narrow = camera->WorldToScreenPoint(point).y - 300.0f;
    // The field of view is the full vertical angle, so half of it counts. With half the height at
    // 300 and a slope of 1 / 10, the offset is 30 / tan(30), about 52 pixels. At 10 degrees it
    // grows by tan(30) / tan(5), about 6.6 times.
    EXPECT_NEAR(wide, 300.0f * 0.1f / std::tan(30.0f * Math::DEG_TO_RAD), 0.01f);
    EXPECT_NEAR(narrow / wide, std::tan(30.0f * Math::DEG_TO_RAD) / std::tan(5.0f * Math::DEG_TO_RAD), 1e-3f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera* camera = Make("Map");
    camera->Orthographic = true;
    camera->OrthographicSize = 10.0f;
    const Ray corner = camera->ScreenPointToRay({800, 600, 0});
    EXPECT_NEAR(corner.Direction.z, 1.0f, 1e-5f);
    // The size is half the visible height, so the top corner starts at y = 10, and the aspect
    // ratio widens x to about 13.33.
    EXPECT_NEAR(corner.Origin.y, 10.0f, 1e-4f);
    EXPECT_NEAR(corner.Origin.x, 10.0f * 800.0f / 600.0f, 1e-3f);
    EXPECT_TRUE(camera->DrawsLayer(5));
    // Clears the bit of layer 5 and leaves the other bits set.
    camera->CullingMask = ~(1u << 5);
    EXPECT_FALSE(camera->DrawsLayer(5));
}

}  // namespace
}  // namespace engine
