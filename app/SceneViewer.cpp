// Opens a scene in a window with a free-flying camera, or renders it offscreen to a PNG.
// Usage: scene-viewer SCENE [--screenshot out.png] [--frames N] [--size WIDTHxHEIGHT]
//        [--content FOLDER]
// SCENE is a build index or a content path ("scenes/render_test.json"). With --screenshot the
// viewer renders N frames (default 10) of 1/60 s and writes the last one; set
// SDL_VIDEODRIVER=offscreen to do that without a display.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/ContentTypes.h"
#include "app/FreeFlyCamera.h"
#include "app/SimulationModules.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/WindowApplication.h"
#include "kit/PlayerCamera.h"

namespace {

struct Options {
    std::string scene;
    std::string screenshot;
    int frames = 10;
    int width = 1280;
    int height = 720;
    std::string content = "content";
};

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool ParseSize(std::string_view text, Options& options) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto width = ParseInt(text.substr(0, x));
    const auto height = ParseInt(text.substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0) return false;
    options.width = *width;
    options.height = *height;
    return true;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            const auto frames = ParseInt(argv[++i]);
            if (!frames || *frames < 1) return std::nullopt;
            options.frames = *frames;
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options)) return std::nullopt;
        } else if (arg == "--content" && hasValue) {
            options.content = argv[++i];
        } else if (!arg.starts_with("--") && options.scene.empty()) {
            options.scene = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.scene.empty()) return std::nullopt;
    return options;
}

// The scene's main camera (or its first) gets the flying controls; a scene without any camera
// gets one of the viewer's own.
void PrepareCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        const auto cameras = engine::Camera::AllByDepth();
        camera = cameras.empty() ? nullptr : cameras.front();
    }
    if (!camera) {
        engine::GameObject* object = engine::GameObject::Create("Viewer Camera");
        object->GetTransform()->SetPosition({0.0f, 6.0f, -14.0f});
        object->GetTransform()->LookAt({0.0f, 0.0f, 0.0f});
        camera = object->AddComponent<engine::Camera>();
    }
    // A camera that follows the player is the scene's own control; it keeps it.
    if (camera->GetComponent<Tessivar::PlayerCamera>()) return;
    camera->GetGameObject()->AddComponent<FreeFlyCamera>();
}

int Run(const Options& options) {
    engine::ContentFolder::Set(options.content);
    RegisterContentTypes(engine::Registry::Instance());
    engine::Registry::Instance()
        .Component<FreeFlyCamera>("FreeFlyCamera")
        .Field("Speed", &FreeFlyCamera::Speed)
        .Field("FastFactor", &FreeFlyCamera::FastFactor)
        .Field("LookSensitivity", &FreeFlyCamera::LookSensitivity);

    engine::Engine engine;
    if (engine::ProjectLoader::Load(engine) > 0)
        std::cerr << "scene-viewer: the project settings have errors\n";
    engine::SceneManager& scenes = AddSimulationModules(engine, !options.screenshot.empty());

    engine::WindowOptions window;
    window.Title = "Scene viewer: " + options.scene;
    window.Width = options.width;
    window.Height = options.height;
    window.VSync = options.screenshot.empty();
    engine::WindowApplication application(engine, window);
    engine::Renderer& renderer = application.GetRenderer();
    scenes.SceneLoaded.AddListener([](engine::Scene&, const engine::Json&) { PrepareCamera(); });
    LoadSceneByIndexOrPath(scenes, options.scene);

    if (options.screenshot.empty()) {
        application.Run();
        return 0;
    }
    for (int frame = 0; frame < options.frames; ++frame) application.Frame(1.0f / 60.0f);
    renderer.Screenshot().WritePng(options.screenshot);
    const engine::RenderStats& stats = renderer.Stats();
    std::cout << "scene-viewer: wrote " << options.screenshot << " (" << options.width << " x "
              << options.height << ", " << stats.DrawCalls << " draw calls, " << stats.Triangles
              << " triangles)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: scene-viewer SCENE [--screenshot out.png] [--frames N] [--size WIDTHxHEIGHT] "
                     "[--content FOLDER]\n";
        return 2;
    }
    try {
        return Run(*options);
    } catch (const std::exception& error) {
        std::cerr << "scene-viewer: " << error.what() << "\n";
        return 1;
    }
}
