#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Light.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

struct PlacedBox {
    std::string name;
    Vector3 rotation;
    Vector3 scale;
    // The height of its upper face, standing on its middle at the origin's height.
    float top;
};

void PrintTo(const PlacedBox& c, std::ostream* out) {
    *out << c.name;
}

// Under the sun, a box turned and stretched shows its upper face in the shade of a plain box's
// upper face: its normals turn with it and keep square to its faces.
class TurnedBox : public ::testing::TestWithParam<PlacedBox> {};

TEST_P(TurnedBox, ShowsItsUpperFaceInThePlainBoxShade) {
    const PlacedBox& c = GetParam();
    OffscreenWorld view(320, 240);
    GameObject* sun = view.world.CreateObject("Sun");
    sun->GetTransform()->SetRotation(Math::Euler(Vector3(50.0f, 20.0f, 0.0f)));
    sun->AddComponent<Light>()->Type = LightType::Directional;
    view.Shape("cube", "#a0a0a0", {-1.5f, 0.0f, 0.0f});
    GameObject* box = view.Shape("cube", "#a0a0a0", {1.5f, 0.0f, 0.0f}, c.scale);
    box->GetTransform()->SetRotation(Math::Euler(c.rotation));
    GameObject* eye = view.Camera({0.0f, 5.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
    view.Frames(1);
    const RgbaImage shot = view.Shot();
    const Camera& camera = *eye->GetComponent<Camera>();
    const float plainTop = Brightness(view.PixelAt(shot, camera, {-1.5f, 0.5f, 0.0f}));
    const float plainFront = Brightness(view.PixelAt(shot, camera, {-1.5f, 0.0f, -0.5f}));
    const float top = Brightness(view.PixelAt(shot, camera, {1.5f, c.top, 0.0f}));
    // The sun falls on the upper faces and away from the faces towards the camera.
    EXPECT_GT(plainTop, plainFront + 0.1f);
    EXPECT_NEAR(top, plainTop, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TurnedBox,
    ::testing::Values(PlacedBox{"flattened", {0, 0, 0}, {2.0f, 0.3f, 1.5f}, 0.15f},
                      PlacedBox{"flattened_and_turned", {0, 35, 0}, {2.5f, 0.3f, 1.0f}, 0.15f},
                      PlacedBox{"tipped_forwards", {90, 0, 0}, {1.0f, 0.4f, 1.0f}, 0.5f},
                      PlacedBox{"laid_on_its_side_and_stretched", {0, 0, 90}, {0.5f, 2.0f, 1.0f}, 0.25f}),
    [](const ::testing::TestParamInfo<PlacedBox>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
