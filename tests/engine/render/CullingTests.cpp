#include <cctype>
#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Light.h"
#include "engine/render/LightSetup.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

struct CasterCase {
    std::string name;
    Vector3 position;  // of a box above the ground, its shadow thrown onto the ground at z = 4
    Vector3 scale;
    bool castShadows;
    bool shadowExpected;
};

void PrintTo(const CasterCase& c, std::ostream* out) {
    *out << c.name;
}

// A camera at (0, 4, -6) looks at the ground around (0, 0, 4); the sun shines forwards and down,
// so anything on the line back up the sun's ray from (0, 0, 4) shades that ground point.
class CasterShadow : public ::testing::TestWithParam<CasterCase> {};

TEST_P(CasterShadow, ShadesTheGroundOnlyWhenItShould) {
    const CasterCase& c = GetParam();
    OffscreenWorld view(320, 240);
    GameObject* air = view.world.CreateObject("Air");
    air->AddComponent<Environment>()->FogDensity = 0.0f;
    GameObject* sun = view.world.CreateObject("Sun");
    sun->GetTransform()->SetRotation(Math::Euler(Vector3(45.0f, 0.0f, 0.0f)));
    sun->AddComponent<Light>()->Type = LightType::Directional;
    view.Shape("cube", "#b0b0b0", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject* caster = view.Shape("cube", "#808080", c.position, c.scale);
    caster->GetComponent<MeshRenderer>()->CastShadows = c.castShadows;
    GameObject* eye = view.Camera({0.0f, 4.0f, -6.0f}, {0.0f, 0.0f, 4.0f});
    view.Frames(2);
    const RgbaImage shot = view.Shot();
    const Camera& camera = *eye->GetComponent<Camera>();
    const float shaded = Brightness(view.PixelAt(shot, camera, {0.0f, 0.0f, 4.0f}));
    const float open = Brightness(view.PixelAt(shot, camera, {3.5f, 0.0f, 4.0f}));
    if (c.shadowExpected) {
        EXPECT_LT(shaded, open - 0.1f) << c.name;
    } else {
        EXPECT_NEAR(shaded, open, 0.03f) << c.name;
    }
}

// The sun's ray back from (0, 0, 4) climbs one metre per metre towards -z.
INSTANTIATE_TEST_SUITE_P(
    Casters, CasterShadow,
    ::testing::Values(CasterCase{"a box in view", {0.0f, 2.0f, 2.0f}, Vector3(1.0f), true, true},
                      CasterCase{"a box that casts none", {0.0f, 2.0f, 2.0f}, Vector3(1.0f), false, false},
                      CasterCase{"a part too small to show", {0.0f, 2.0f, 2.0f}, Vector3(0.1f), true, false},
                      // Out of the camera's sight, above and behind it, yet its shadow falls in view.
                      CasterCase{"a box behind the eye", {0.0f, 12.0f, -8.0f}, Vector3(2.0f), true, true}),
    [](const ::testing::TestParamInfo<CasterCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A spent casing (4 cm) is drawn close by and left out where it would be a speck.
TEST(SmallMeshes, AreLeftOutOnlyWhereTheyWouldBeSpecks) {
    OffscreenWorld view(640, 360);
    view.Camera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    GameObject* casing = view.Shape("cube", "bullet", {0.0f, 0.0f, 2.0f}, Vector3(0.04f));
    view.Frames(1);
    EXPECT_EQ(view.GetRenderer().Stats().MeshesDrawn, 1);
    casing->GetTransform()->SetPosition({0.0f, 0.0f, 60.0f});
    view.Frames(1);
    EXPECT_EQ(view.GetRenderer().Stats().MeshesDrawn, 0);
    EXPECT_EQ(view.GetRenderer().Stats().MeshesCulled, 1);
}

// A detail with a draw distance shows near and is left out beyond it; one without shows anywhere.
TEST(Details, AreLeftOutBeyondTheirDrawDistance) {
    struct Case {
        float drawDistance;
        float away;
        int drawn;
    };
    const Case cases[] = {{25.0f, 10.0f, 1}, {25.0f, 30.0f, 0}, {0.0f, 30.0f, 1}};
    OffscreenWorld view(640, 360);
    view.Camera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    GameObject* pad = view.Shape("cube", "#808080", {0.0f, 0.0f, 0.0f}, Vector3(0.3f));
    for (const Case& c : cases) {
        pad->GetComponent<MeshRenderer>()->DrawDistance = c.drawDistance;
        pad->GetTransform()->SetPosition({0.0f, 0.0f, c.away});
        view.Frames(1);
        EXPECT_EQ(view.GetRenderer().Stats().MeshesDrawn, c.drawn)
            << c.drawDistance << " m, " << c.away << " m away";
    }
}

// More lamps than a pass takes stand close behind the eye; the one in front still lights the
// ground it stands over, since lamps the camera cannot see are not among those chosen.
TEST(Lamps, OneInViewLightsItsGroundWhileMoreStandBehindTheEye) {
    OffscreenWorld view(320, 240);
    view.Shape("cube", "#b0b0b0", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject* eye = view.Camera({0.0f, 4.0f, -6.0f}, {0.0f, 0.0f, 4.0f});
    for (int i = 0; i < LightSetup::MAX_POINT_LIGHTS; ++i) {
        GameObject* behind = view.world.CreateObject("Behind " + std::to_string(i));
        behind->GetTransform()->SetPosition({static_cast<float>(i) - 3.5f, 4.0f, -9.0f});
        behind->AddComponent<Light>()->Range = 2.5f;
    }
    GameObject* lamp = view.world.CreateObject("Lamp");
    lamp->GetTransform()->SetPosition({0.0f, 1.0f, 4.0f});
    lamp->AddComponent<Light>()->Range = 4.0f;
    const Camera& camera = *eye->GetComponent<Camera>();
    view.Frames(1);
    const float lit = Brightness(view.PixelAt(view.Shot(), camera, {0.0f, 0.0f, 4.0f}));
    lamp->SetActive(false);
    view.Frames(1);
    const float unlit = Brightness(view.PixelAt(view.Shot(), camera, {0.0f, 0.0f, 4.0f}));
    EXPECT_GT(lit, unlit + 0.15f);
}

}  // namespace
}  // namespace engine
