#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Light.h"
#include "engine/render/StaticShadows.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// What happens to a box that has stood long enough for its shadow to be kept, or to the eye.
struct ChangeCase {
    std::string name;
    std::function<void(GameObject& box, GameObject& eye)> change;
    bool shadeLeftWhereItWas;
    bool shadeAtTheSide;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

// A wide grey ground without fog under a sun that shines forwards and down at 45 degrees.
void GroundUnderLowSun(OffscreenWorld& view) {
    view.world.CreateObject("Air")->AddComponent<Environment>()->FogDensity = 0.0f;
    GameObject* sun = view.world.CreateObject("Sun");
    sun->GetTransform()->SetRotation(Math::Euler(Vector3(45.0f, 0.0f, 0.0f)));
    sun->AddComponent<Light>()->Type = LightType::Directional;
    view.Shape("cube", "#b0b0b0", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
}

// The sun shines forwards and down at 45 degrees: a box at (0, 2, 2) shades the ground at
// (0, 0, 4); moved 3.5 m to the side it shades (3.5, 0, 4) instead.
class KeptShadow : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(KeptShadow, FollowsTheCasterTheFrameItChanges) {
    const ChangeCase& c = GetParam();
    OffscreenWorld view(320, 240);
    GroundUnderLowSun(view);
    GameObject* box = view.Shape("cube", "#808080", {0.0f, 2.0f, 2.0f});
    GameObject* eye = view.Camera({0.0f, 4.0f, -6.0f}, {1.75f, 0.0f, 4.0f});
    view.Frames(StaticShadows::SETTLE_FRAMES + 2);
    ASSERT_EQ(view.GetRenderer().Stats().CastersKept, 2) << "the ground and the box stand still";
    c.change(*box, *eye);
    view.Frames(1);
    const RgbaImage shot = view.Shot();
    const Camera& camera = *eye->GetComponent<Camera>();
    const float where = Brightness(view.PixelAt(shot, camera, {0.0f, 0.0f, 4.0f}));
    const float side = Brightness(view.PixelAt(shot, camera, {3.5f, 0.0f, 4.0f}));
    const float open = Brightness(view.PixelAt(shot, camera, {1.75f, 0.0f, 6.5f}));
    EXPECT_EQ(where < open - 0.1f, c.shadeLeftWhereItWas) << c.name << ": " << where << " against " << open;
    EXPECT_EQ(side < open - 0.1f, c.shadeAtTheSide) << c.name << ": " << side << " against " << open;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptShadow,
    ::testing::Values(
        ChangeCase{"nothing", [](GameObject&, GameObject&) {}, true, false},
        ChangeCase{"the box moves to the side",
                   [](GameObject& box, GameObject&) {
                       box.GetTransform()->SetPosition({3.5f, 2.0f, 2.0f});
                   },
                   false, true},
        ChangeCase{"the box is switched off", [](GameObject& box, GameObject&) { box.SetActive(false); },
                   false, false},
        ChangeCase{
            "the box stops casting",
            [](GameObject& box, GameObject&) { box.GetComponent<MeshRenderer>()->CastShadows = false; },
            false, false},
        // The frame's shadow square follows the eye across the kept one: both maps must line up.
        ChangeCase{"the eye steps aside and back",
                   [](GameObject&, GameObject& eye) {
                       eye.GetTransform()->SetPosition({4.3f, 4.0f, -9.1f});
                       eye.GetTransform()->LookAt({1.75f, 0.0f, 4.0f});
                   },
                   true, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A box that moves every frame is drawn over the kept depth: its shadow goes with it, leaving no
// trace where it passed, and the kept shadow of a box standing in its way stays whole.
struct PassCase {
    std::string name;
    bool standingBox;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class MovingShadow : public ::testing::TestWithParam<PassCase> {};

TEST_P(MovingShadow, GoesWithItsCasterOverTheKeptDepth) {
    const PassCase& c = GetParam();
    OffscreenWorld view(320, 240);
    GroundUnderLowSun(view);
    // Both shade the ground along z = 4: the standing one at x = 0, the moving one where it is.
    if (c.standingBox) view.Shape("cube", "#808080", {0.0f, 2.0f, 2.0f});
    GameObject* mover = view.Shape("cube", "#808080", {-4.0f, 3.0f, 1.0f});
    GameObject* eye = view.Camera({0.0f, 5.0f, -7.0f}, {0.0f, 0.0f, 4.0f});
    // It stirs where it starts while the rest settles and is kept, then crosses in 30 frames.
    for (int frame = 0; frame < StaticShadows::SETTLE_FRAMES + 10; ++frame) {
        mover->GetTransform()->SetPosition({-4.0f, 3.0f + 0.001f * static_cast<float>(frame % 2), 1.0f});
        view.Frames(1);
    }
    for (int frame = 0; frame <= 30; ++frame) {
        mover->GetTransform()->SetPosition({-4.0f + 7.5f * static_cast<float>(frame) / 30.0f, 3.0f, 1.0f});
        view.Frames(1);
    }
    ASSERT_EQ(view.GetRenderer().Stats().CastersKept, c.standingBox ? 2 : 1);
    const RgbaImage shot = view.Shot();
    const Camera& camera = *eye->GetComponent<Camera>();
    const auto shade = [&](float x) { return Brightness(view.PixelAt(shot, camera, {x, 0.0f, 4.0f})); };
    const float open = Brightness(view.PixelAt(shot, camera, {-2.0f, 0.0f, 7.0f}));
    EXPECT_LT(shade(3.5f), open - 0.1f) << "where the box is now";
    EXPECT_NEAR(shade(-3.5f), open, 0.02f) << "where it started";
    EXPECT_NEAR(shade(-1.75f), open, 0.02f) << "where it passed";
    EXPECT_EQ(shade(0.0f) < open - 0.1f, c.standingBox) << "under the standing box's shadow";
}

INSTANTIATE_TEST_SUITE_P(Passes, MovingShadow,
                         ::testing::Values(PassCase{"over_a_kept_shadow", true},
                                           PassCase{"over_open_ground", false}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
