#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// The demo scene as the viewer shows it: lit boxes keep their hue, the lamp warms the floor
// near it, and the frame stays within the draw-call budget.
TEST(SceneRender, DemoSceneShowsItsBoxesLampAndBudget) {
    OffscreenWorld view;
    auto manager = std::make_unique<SceneManager>(view.world.GetEngine());
    SceneManager& scenes = *manager;
    view.world.GetEngine().AddModule(std::move(manager));
    scenes.LoadScene("scenes/render_test.json");
    view.Frames(3);
    const Camera& camera = *Camera::Main();
    const Engine& engine = view.world.GetEngine();

    const RgbaImage lit = view.Shot();
    const Color red = view.PixelAt(lit, camera, engine.Find("Red Box")->GetTransform()->Position());
    const Color blue = view.PixelAt(lit, camera, engine.Find("Blue Box")->GetTransform()->Position());
    EXPECT_GT(red.x, 2.0f * red.y) << "red box";
    EXPECT_GT(red.x, 2.0f * red.z) << "red box";
    EXPECT_GT(blue.z, 2.0f * blue.x) << "blue box";
    EXPECT_GT(blue.z, 1.5f * blue.y) << "blue box";
    EXPECT_GT(view.GetRenderer().Stats().DrawCalls, 0);
    EXPECT_LE(view.GetRenderer().Stats().DrawCalls, 300);

    GameObject* lamp = engine.Find("Lamp");
    const Vector3 floorUnderLamp = lamp->GetTransform()->Position() * Vector3(1, 0, 1);
    lamp->SetActive(false);
    view.Frames(1);
    const RgbaImage dark = view.Shot();
    const Color withLamp = view.PixelAt(lit, camera, floorUnderLamp);
    const Color withoutLamp = view.PixelAt(dark, camera, floorUnderLamp);
    EXPECT_GT(Brightness(withLamp), Brightness(withoutLamp) + 0.1f);
    EXPECT_GT(withLamp.x - withLamp.z, withoutLamp.x - withoutLamp.z) << "the lamp is orange";
}

// A level mesh made from collider triangles draws like any other mesh, unlit in its exact colour.
TEST(SceneRender, TriangleMeshDrawsInItsMaterialColour) {
    OffscreenWorld view;
    GameObject* camera = view.Camera({0, 0, -5}, {0, 0, 0});
    // A wall of two triangles facing the camera (clockwise seen from the front).
    const std::vector<Vector3> corners{{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0},
                                       {-2, -2, 0}, {2, 2, 0},  {2, -2, 0}};
    auto material = std::make_shared<Material>("material:test", Color(0.1f, 0.8f, 0.3f, 1.0f), "", false);
    GameObject* wall = view.MeshObject(Mesh::FromTriangles("mesh:level", corners), "default", {0, 0, 0});
    wall->GetComponent<MeshRenderer>()->MaterialAsset = material;
    view.Frames(1);
    const Color centre = view.PixelAt(view.Shot(), *camera->GetComponent<Camera>(), {0, 0, 0});
    EXPECT_NEAR(centre.x, 0.1f, 0.02f);
    EXPECT_NEAR(centre.y, 0.8f, 0.02f);
    EXPECT_NEAR(centre.z, 0.3f, 0.02f);
}

// Cubes of different materials go out in one draw, each instance keeping its own colour, texture
// and lighting; a pattern first asked for in a later frame joins the ones already in use.
TEST(SceneRender, CubesOfManyMaterialsShareOneDraw) {
    OffscreenWorld view;
    GameObject* camera = view.Camera({0, 0, -6}, {0, 0, 0});
    const Camera& eye = *camera->GetComponent<Camera>();
    struct Case {
        Color Colour;
        const char* Texture;
        bool Lit;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, "", false},        {{0.0f, 0.0f, 1.0f, 1.0f}, "", false},
        {{1.0f, 1.0f, 1.0f, 1.0f}, "checker", false}, {{0.8f, 0.8f, 0.8f, 1.0f}, "", false},
        {{0.8f, 0.8f, 0.8f, 1.0f}, "", true},
    };
    auto add = [&view](const Case& look, float x) {
        GameObject* cube = view.Shape("cube", "default", {x, 0, 0}, Vector3(0.9f));
        cube->GetComponent<MeshRenderer>()->MaterialAsset =
            std::make_shared<Material>("material:case", look.Colour, look.Texture, look.Lit);
    };
    for (size_t i = 0; i < std::size(cases); ++i) add(cases[i], static_cast<float>(i) - 2.0f);
    view.Frames(1);
    EXPECT_EQ(view.GetRenderer().Stats().DrawCalls, 1);
    // Across a checkered face the two squares' shades alternate.
    auto shadeSpread = [&view, &eye](const RgbaImage& shot, float x) {
        float low = 1.0f;
        float high = 0.0f;
        for (float dx = -0.4f; dx <= 0.4f; dx += 0.05f) {
            const float b = Brightness(view.PixelAt(shot, eye, {x + dx, 0.1f, -0.45f}));
            low = std::min(low, b);
            high = std::max(high, b);
        }
        return high - low;
    };
    const RgbaImage first = view.Shot();
    const Color red = view.PixelAt(first, eye, {-2, 0, -0.45f});
    const Color blue = view.PixelAt(first, eye, {-1, 0, -0.45f});
    EXPECT_NEAR(red.x, 1.0f, 0.02f);
    EXPECT_NEAR(red.z, 0.0f, 0.02f);
    EXPECT_NEAR(blue.x, 0.0f, 0.02f);
    EXPECT_NEAR(blue.z, 1.0f, 0.02f);
    EXPECT_GT(shadeSpread(first, 0.0f), 0.12f);
    EXPECT_LT(shadeSpread(first, 1.0f), 0.02f) << "a plain face is one shade";
    EXPECT_LT(Brightness(view.PixelAt(first, eye, {2, 0, -0.45f})),
              Brightness(view.PixelAt(first, eye, {1, 0, -0.45f})) - 0.1f)
        << "a lit face without lights is darker than an unlit one";

    add({{1.0f, 1.0f, 1.0f, 1.0f}, "bricks", false}, 3.0f);
    view.Frames(1);
    const RgbaImage second = view.Shot();
    EXPECT_EQ(view.GetRenderer().Stats().DrawCalls, 1);
    EXPECT_GT(shadeSpread(second, 0.0f), 0.12f) << "the checker keeps its layer";
    EXPECT_GT(shadeSpread(second, 3.0f), 0.05f) << "the new pattern shows";
}

// A weapon camera clears only depth and draws its own layer over the world; each camera leaves
// out the layers its mask does not hold.
TEST(SceneRender, WeaponCameraDrawsItsLayerOverTheWorld) {
    OffscreenWorld view;
    constexpr int WeaponLayer = 8;
    constexpr int HiddenLayer = 9;
    GameObject* worldCamera = view.Camera({0, 0, -5}, {0, 0, 0}, Color(0.2f, 0.2f, 0.2f, 1.0f));
    worldCamera->GetComponent<Camera>()->CullingMask = ~((1u << WeaponLayer) | (1u << HiddenLayer));
    auto* weapon = view.Camera({0, 0, -5}, {0, 0, 0})->GetComponent<Camera>();
    weapon->Depth = 1;
    weapon->ClearFlags = CameraClearFlags::DepthOnly;
    weapon->CullingMask = 1u << WeaponLayer;

    view.Shape("cube", "#ff0000", {0, 0, 3}, Vector3(20, 20, 1));
    // Behind the wall in the world, yet drawn after the depth clear.
    view.Shape("cube", "#00ff00", {0, 0, 4}, Vector3(0.5f))->SetLayer(WeaponLayer);
    view.Shape("cube", "#0000ff", {1.5f, 0, 0}, Vector3(0.5f))->SetLayer(HiddenLayer);
    view.Frames(1);

    const RgbaImage shot = view.Shot();
    const Camera& camera = *worldCamera->GetComponent<Camera>();
    const Color gun = view.PixelAt(shot, camera, {0, 0, 4});
    EXPECT_GT(gun.y, 0.2f);
    EXPECT_LT(gun.x, 0.05f);
    const Color hidden = view.PixelAt(shot, camera, {1.5f, 0, 0});
    EXPECT_GT(hidden.x, 0.2f) << "the wall shows where the unseen layer's cube stands";
    EXPECT_LT(hidden.z, 0.05f);
    const Color wall = view.PixelAt(shot, camera, {-3, 2, 3});
    EXPECT_GT(wall.x, 0.2f) << "the weapon camera kept the world's colour";
}

// Additive particles brighten what is behind them.
TEST(SceneRender, AdditiveParticlesBrightenTheFrame) {
    OffscreenWorld view;
    auto* camera = view.Camera({0, 0, -5}, {0, 0, 0})->GetComponent<Camera>();
    GameObject* flash = view.world.CreateObject("Flash");
    auto* particles = flash->AddComponent<ParticleSystem>();
    particles->Blend = ParticleBlend::Additive;
    particles->StartSpeed = 0.0f;
    particles->StartSize = 1.0f;
    particles->StartLifetime = 10.0f;
    particles->StartColour = Color(1.0f, 0.8f, 0.3f, 1.0f);
    particles->Emit(1);
    view.Frames(1);
    const Color centre = view.PixelAt(view.Shot(), *camera, {0, 0, 0});
    EXPECT_GT(centre.x, 0.5f);
    EXPECT_LT(centre.z, 0.6f) << "in the flash's colour";
}

}  // namespace
}  // namespace engine

#include "app/SimulationModules.h"
#include "combat/BotMachineGun.h"
#include "engine/scene/ProjectLoader.h"

namespace engine {
namespace {

// The combat arena while both teams fight: its red barrels keep their colour and the bots stand
// on the floor where a camera sees them, within the draw-call budget.
TEST(SceneRender, CombatArenaShowsItsPropsAndFighters) {
    OffscreenWorld view(1280, 720);
    ASSERT_EQ(ProjectLoader::Load(view.world.GetEngine()), 0);
    AddSimulationModules(view.world.GetEngine(), true).LoadScene("scenes/arena.json");
    view.Frames(3);
    const Engine& engine = view.world.GetEngine();
    const Vector3 barrel = engine.Find("Barrel0")->GetTransform()->Position();
    GameObject* eye = view.Camera(barrel + Vector3(0.0f, 3.0f, -6.0f), barrel);
    eye->SetTag("MainCamera");
    view.Frames(2);
    const RgbaImage shot = view.Shot();
    const Color red =
        view.PixelAt(shot, *eye->GetComponent<engine::Camera>(), barrel + Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_GT(red.x, 1.5f * red.y) << "barrel";
    EXPECT_GT(red.x, 1.5f * red.z) << "barrel";
    EXPECT_LE(view.GetRenderer().Stats().DrawCalls, 300);
    EXPECT_EQ(engine.FindObjectsOfType<BotMachineGun>().size(), 10u);
    EXPECT_EQ(view.world.Logs().Count(LogLevel::Error), 0) << view.world.Logs().Dump(LogLevel::Error);
}

}  // namespace
}  // namespace engine
