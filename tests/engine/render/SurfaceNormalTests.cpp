#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

struct PlacedShape {
    std::string name;
    std::string mesh;
    Vector3 rotation;
    Vector3 scale;
    // The height of its upper face, with its middle at the origin's height.
    float top;
};

void PrintTo(const PlacedShape& c, std::ostream* out) {
    *out << c.name;
}

// Under the sun, a box or a flat square turned and stretched shows its upper face in the shade of
// a plain box's upper face: its normals turn with it and keep square to its faces.
class TurnedShape : public ::testing::TestWithParam<PlacedShape> {};

TEST_P(TurnedShape, ShowsItsUpperFaceInThePlainBoxShade) {
    const PlacedShape& c = GetParam();
    OffscreenWorld view(320, 240);
    GameObject* sun = view.world.CreateObject("Sun");
    sun->GetTransform()->SetRotation(Math::Euler(Vector3(50.0f, 20.0f, 0.0f)));
    sun->AddComponent<Light>()->Type = LightType::Directional;
    view.Shape("cube", "#a0a0a0", {-1.5f, 0.0f, 0.0f});
    GameObject* shape = view.Shape(c.mesh, "#a0a0a0", {1.5f, 0.0f, 0.0f}, c.scale);
    shape->GetTransform()->SetRotation(Math::Euler(c.rotation));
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
    Shapes, TurnedShape,
    ::testing::Values(PlacedShape{"box_flattened", "cube", {0, 0, 0}, {2.0f, 0.3f, 1.5f}, 0.15f},
                      PlacedShape{"box_flattened_and_turned", "cube", {0, 35, 0}, {2.5f, 0.3f, 1.0f}, 0.15f},
                      PlacedShape{"box_tipped_forwards", "cube", {90, 0, 0}, {1.0f, 0.4f, 1.0f}, 0.5f},
                      PlacedShape{"box_on_its_side_stretched", "cube", {0, 0, 90}, {0.5f, 2.0f, 1.0f}, 0.25f},
                      PlacedShape{"square_laid_face_up", "quad", {90, 0, 0}, {1.5f, 1.5f, 1.0f}, 0.0f},
                      PlacedShape{
                          "square_laid_up_stretched_turned", "quad", {90, 30, 0}, {2.0f, 0.8f, 1.0f}, 0.0f}),
    [](const ::testing::TestParamInfo<PlacedShape>& info) { return info.param.name; });

struct BoxLook {
    std::string name;
    std::string material;
    Vector3 rotation;
    Vector3 scale;
};

void PrintTo(const BoxLook& c, std::ostream* out) {
    *out << c.name;
}

// The unit box is drawn from its eight corners, its faces' normals and texture coordinates found
// per pixel: it looks as the same box drawn from every one of its vertices does.
class CornerBox : public ::testing::TestWithParam<BoxLook> {};

TEST_P(CornerBox, LooksAsTheBoxDrawnFromEveryVertex) {
    const BoxLook& c = GetParam();
    OffscreenWorld view(320, 240);
    GameObject* sun = view.world.CreateObject("Sun");
    sun->GetTransform()->SetRotation(Math::Euler(Vector3(50.0f, 20.0f, 0.0f)));
    sun->AddComponent<Light>()->Type = LightType::Directional;
    GameObject* box = view.Shape("cube", c.material, Vector3(0.0f), c.scale);
    box->GetTransform()->SetRotation(Math::Euler(c.rotation));
    view.Camera({0.6f, 1.8f, -2.4f}, Vector3(0.0f));
    view.Frames(1);
    const RgbaImage corners = view.Shot();
    // One vertex more that no face uses makes it a mesh of its own, drawn vertex by vertex.
    auto whole = std::make_shared<Mesh>(*Mesh::Primitive("cube"));
    whole->Vertices.push_back(Vector3(0.0f));
    whole->Normals.push_back(VECTOR_UP);
    whole->Uvs.push_back(Vector2(0.0f));
    box->GetComponent<MeshRenderer>()->MeshAsset = whole;
    view.Frames(1);
    const RgbaImage vertices = view.Shot();
    ASSERT_EQ(corners.Pixels.size(), vertices.Pixels.size());
    int boxPixels = 0;
    int differing = 0;
    for (size_t i = 0; i < corners.Pixels.size(); i += 4) {
        int largest = 0;
        for (size_t k = 0; k < 3; ++k)
            largest = std::max(largest, std::abs(corners.Pixels[i + k] - vertices.Pixels[i + k]));
        boxPixels += corners.Pixels[i] + corners.Pixels[i + 1] + corners.Pixels[i + 2] > 0 ? 1 : 0;
        differing += largest > 3 ? 1 : 0;
    }
    EXPECT_GT(boxPixels, 3000);
    EXPECT_LE(differing, boxPixels / 200) << differing << " of " << boxPixels << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, CornerBox,
    ::testing::Values(BoxLook{"planks_square", "crate", {0, 0, 0}, Vector3(1.0f)},
                      BoxLook{"planks_turned_and_stretched", "crate", {30, 45, 10}, {1.4f, 0.6f, 0.9f}},
                      BoxLook{"camo_upside_down", "enemy", {180, 20, 0}, {0.8f, 1.0f, 1.2f}},
                      BoxLook{"world_tiled_bricks", "bricks", {0, 60, 90}, {1.5f, 1.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<BoxLook>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
