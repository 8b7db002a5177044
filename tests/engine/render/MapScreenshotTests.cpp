#include <algorithm>
#include <cmath>

#include "app/SimulationModules.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Environment.h"
#include "engine/render/LabelLayout.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// Pixels of the frame that look like a team's gear: blue well above red, or red well above blue.
int TeamPixels(const RgbaImage& shot, bool blue) {
    int count = 0;
    for (int y = 0; y < shot.Height; ++y) {
        for (int x = 0; x < shot.Width; ++x) {
            const Color c = shot.At(x, y);
            const float lead = blue ? c.z : c.x;
            const float other = blue ? c.x : c.z;
            if (lead > 0.25f && lead > 1.8f * other && lead > 1.3f * c.y) ++count;
        }
    }
    return count;
}

// Each map as a player meets it, with a squad of each side in view: a graded sky, the sun's
// shadows darkening the ground near cover, both teams' colours, and labels that stay apart.
class MapScreenshot : public ::testing::TestWithParam<int> {};

TEST_P(MapScreenshot, ShowsSkyShadowsBothTeamsAndLabelsApart) {
    OffscreenWorld view(640, 360);
    ASSERT_EQ(ProjectLoader::Load(view.world.GetEngine()), 0);
    SceneManager& scenes = AddSimulationModules(view.world.GetEngine(), true);
    scenes.LoadScene(GetParam());
    view.Frames(2);
    const Vector3 eye(0.0f, 3.0f, -22.0f);
    GameObject* camera = view.Camera(eye, {0.0f, 3.5f, 0.0f});
    camera->SetTag("MainCamera");
    GameObject* commandos = scenes.Loader().LoadTemplate("templates/bot_commandos.json");
    GameObject* enemy = scenes.Loader().LoadTemplate("templates/bot_enemy.json");
    // A huddle of three a side a few metres ahead, so that their labels compete for room.
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i) * 0.8f;
        Object::Instantiate(*commandos, eye + Vector3(-2.5f + x, -3.0f, 6.0f + x), QuaternionIdentity());
        Object::Instantiate(*enemy, eye + Vector3(0.8f + x, -3.0f, 7.0f + x),
                            Math::Euler(Vector3(0.0f, 180.0f, 0.0f)));
    }
    view.Frames(3);
    const RgbaImage shot = view.Shot();
    const float topRow = Brightness(shot.At(shot.Width / 2, 2));
    const float lowerSky = Brightness(shot.At(shot.Width / 2, shot.Height / 8));
    EXPECT_GT(std::abs(topRow - lowerSky), 0.02f) << "the sky is graded, not one colour";
    EXPECT_GT(TeamPixels(shot, true), 30) << "the commandos' blue shows";
    EXPECT_GT(TeamPixels(shot, false), 30) << "the enemy's red shows";

    const std::vector<Rect>& labels = view.GetRenderer().ShownLabels();
    EXPECT_GE(labels.size(), 2u);
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(LabelLayout::Overlap(labels[i], labels[j])) << i << " " << j;
    }

    // Without the sun's shadows the ground near the cover is lighter: the shadows darken it.
    const auto environments = view.world.GetEngine().FindObjectsOfType<Environment>();
    ASSERT_FALSE(environments.empty()) << "the map sets its own air";
    environments.front()->ShadowStrength = 0.0f;
    view.Frames(1);
    const RgbaImage unshadowed = view.Shot();
    int darkened = 0;
    for (int y = shot.Height / 3; y < shot.Height; ++y) {
        for (int x = 0; x < shot.Width; ++x) {
            if (Brightness(unshadowed.At(x, y)) - Brightness(shot.At(x, y)) > 0.08f) ++darkened;
        }
    }
    EXPECT_GT(darkened, shot.Width * shot.Height / 100) << "shadows fall on the ground";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapScreenshot, ::testing::Values(2, 3, 4));

}  // namespace
}  // namespace engine
