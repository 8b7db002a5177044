#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Light.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

GameObject* AddLamp(OffscreenWorld& view, const Vector3& position, float range, Color colour) {
    GameObject* lamp = view.world.CreateObject("Lamp");
    lamp->GetTransform()->SetPosition(position);
    auto* light = lamp->AddComponent<Light>();
    light->Range = range;
    light->Colour = colour;
    light->Intensity = 2.5f;
    return lamp;
}

struct SlabCase {
    std::string name;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale;
};

void PrintTo(const SlabCase& c, std::ostream* out) {
    *out << c.name;
}

// A small lamp hangs over the ground at (0, 0, 4); a slab lies with one end under it, its middle
// far beyond the lamp's reach. The end still takes the lamp's light.
class SlabEnd : public ::testing::TestWithParam<SlabCase> {};

TEST_P(SlabEnd, TakesTheLightOfALampOverIt) {
    const SlabCase& c = GetParam();
    OffscreenWorld view(320, 240);
    GameObject* slab = view.Shape("cube", "#b0b0b0", c.position, c.scale);
    slab->GetTransform()->SetRotation(Math::Euler(c.rotation));
    GameObject* eye = view.Camera({0.0f, 4.0f, -2.0f}, {0.0f, 0.0f, 4.0f});
    GameObject* lamp = AddLamp(view, {0.0f, 0.8f, 4.0f}, 2.0f, Color(1, 1, 1, 1));
    const Camera& camera = *eye->GetComponent<Camera>();
    view.Frames(1);
    const float lit = Brightness(view.PixelAt(view.Shot(), camera, {0.0f, 0.1f, 4.0f}));
    lamp->SetActive(false);
    view.Frames(1);
    const float unlit = Brightness(view.PixelAt(view.Shot(), camera, {0.0f, 0.1f, 4.0f}));
    EXPECT_GT(lit, unlit + 0.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Slabs, SlabEnd,
    ::testing::Values(SlabCase{"long_across", {14.0f, 0.0f, 4.0f}, {0, 0, 0}, {30.0f, 0.2f, 2.0f}},
                      SlabCase{"turned_along_the_view", {0.0f, 0.0f, 18.0f}, {0, 90, 0}, {30.0f, 0.2f, 2.0f}},
                      SlabCase{
                          "standing_under_the_lamp", {0.0f, -3.9f, 4.0f}, {0, 0, 90}, {8.0f, 0.2f, 2.0f}}),
    [](const ::testing::TestParamInfo<SlabCase>& info) { return info.param.name; });

// Tiles of one mesh, each under lamps of its own: every tile shows its own lamps' colours and
// no other tile's, whichever draw it falls into.
TEST(PointLights, EachTileShowsTheColoursOfTheLampsOverIt) {
    OffscreenWorld view(320, 240);
    GameObject* eye = view.Camera({0.0f, 6.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    const float xs[] = {-3.0f, -1.0f, 1.0f, 3.0f};
    for (float x : xs) view.Shape("cube", "#808080", {x, 0.0f, 0.0f}, {1.0f, 0.2f, 1.0f});
    AddLamp(view, {-3.0f, 0.8f, 0.0f}, 1.5f, Color(1, 0, 0, 1));
    AddLamp(view, {1.0f, 0.8f, 0.0f}, 1.5f, Color(0, 0, 1, 1));
    AddLamp(view, {3.0f, 0.8f, -0.2f}, 1.5f, Color(0, 1, 0, 1));
    AddLamp(view, {3.0f, 0.8f, 0.2f}, 1.5f, Color(1, 0, 0, 1));
    const Camera& camera = *eye->GetComponent<Camera>();
    view.Frames(1);
    const RgbaImage shot = view.Shot();
    const auto at = [&](float x) { return view.PixelAt(shot, camera, {x, 0.1f, 0.0f}); };
    const Color red = at(-3.0f);
    const Color none = at(-1.0f);
    const Color blue = at(1.0f);
    const Color both = at(3.0f);
    EXPECT_GT(red.x, red.y + 0.15f);
    EXPECT_GT(red.x, red.z + 0.15f);
    EXPECT_NEAR(none.x, none.z, 0.05f);
    EXPECT_NEAR(none.y, none.z, 0.05f);
    EXPECT_GT(blue.z, blue.x + 0.15f);
    EXPECT_GT(blue.z, blue.y + 0.15f);
    EXPECT_GT(both.x, both.z + 0.15f);
    EXPECT_GT(both.y, both.z + 0.15f);
}

// A floor reaching past the frame with a lamp near each corner of the view is drawn in pieces of
// the frame, each with the lamps that reach into it: every lamp's pool still shows, and no pixel
// of the floor is left undrawn between pieces.
TEST(PointLights, AFloorDrawnInPiecesShowsEveryPoolWithoutGaps) {
    OffscreenWorld view(320, 240);
    view.Shape("cube", "#808080", {0.0f, -0.5f, 10.0f}, {60.0f, 1.0f, 60.0f});
    const Color background(1, 0, 1, 1);
    GameObject* eye = view.Camera({0.0f, 4.0f, -2.0f}, {0.0f, 0.0f, 8.0f}, background);
    const Vector3 spots[] = {
        {-3.5f, 0.0f, 4.0f}, {3.5f, 0.0f, 4.0f}, {-8.0f, 0.0f, 14.0f}, {8.0f, 0.0f, 14.0f}};
    std::vector<GameObject*> lamps;
    for (const Vector3& spot : spots)
        lamps.push_back(AddLamp(view, spot + Vector3(0, 1, 0), 2.5f, Color(1, 1, 1, 1)));
    const Camera& camera = *eye->GetComponent<Camera>();
    view.Frames(1);
    const int pieces = view.GetRenderer().Stats().DrawCalls;
    const RgbaImage lit = view.Shot();
    for (GameObject* lamp : lamps) lamp->SetActive(false);
    view.Frames(1);
    const RgbaImage dark = view.Shot();
    EXPECT_GT(pieces, view.GetRenderer().Stats().DrawCalls);
    for (const Vector3& spot : spots) {
        EXPECT_GT(Brightness(view.PixelAt(lit, camera, spot)),
                  Brightness(view.PixelAt(dark, camera, spot)) + 0.15f)
            << spot.x << ", " << spot.z;
    }
    int gaps = 0;
    for (int y = lit.Height / 2; y < lit.Height; ++y) {
        for (int x = 0; x < lit.Width; ++x) gaps += glm::all(glm::equal(lit.At(x, y), background)) ? 1 : 0;
    }
    EXPECT_EQ(gaps, 0);
}

}  // namespace
}  // namespace engine
