// Opens a scene in a window with a free-flying camera, or renders it offscreen to a PNG.
// Usage: scene-viewer SCENE [--screenshot out.png] [--frames N] [--size WIDTHxHEIGHT] [--inspect OBJECT]
//        [--content DIR]
// SCENE is a build index, a content path ("scenes/render_test.json") or a file path inside the
// content folder. With --screenshot the viewer renders N frames (default 10) of 1/60 s and
// writes the last one; set SDL_VIDEODRIVER=offscreen to do that without a display. --frames
// alone shows N frames and closes. Esc or closing the window quits; N toggles noclip. A scene,
// template, animator or data file the scene uses that is saved while the viewer runs is loaded
// again at the next frame, the camera where it was; a file that does not read is reported and
// the scene stays as it is. F1 shows the inspector, which edits the scene and saves it to its
// file (--inspect opens it on an object).

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/ContentTypes.h"
#include "app/FreeFlyCamera.h"
#include "app/SimulationModules.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "app/ViewKeeper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentWatch.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Inspector.h"
#include "engine/window/WindowApplication.h"
#include "kit/PlayerCamera.h"

namespace {

constexpr int SCREENSHOT_FRAMES = 10;
constexpr int MAX_SIZE = 8192;

struct Options {
    std::string scene;
    std::string screenshot;
    int frames = 0;
    std::string size = "1280x720";
    int width = 1280;
    int height = 720;
    std::string inspect;
};

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string CheckSize(const std::string& text) {
    const size_t x = text.find('x');
    const auto width = x == std::string::npos ? std::nullopt : ParseInt(std::string_view(text).substr(0, x));
    const auto height =
        x == std::string::npos ? std::nullopt : ParseInt(std::string_view(text).substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0)
        return "'" + text + "' is not WIDTHxHEIGHT in pixels";
    // A window beyond what a screen or the GL driver holds would only fail in the driver.
    if (*width > MAX_SIZE || *height > MAX_SIZE)
        return "'" + text + "' is larger than " + std::to_string(MAX_SIZE) + " pixels a side";
    return {};
}

void AddOptions(CLI::App& app, Options& options) {
    app.add_option("scene", options.scene, "Build index, content path or file path of the scene")->required();
    app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    app.add_option("--frames", options.frames,
                   "Frames to run, then stop (default: 10 with --screenshot, else until Esc)")
        ->check(CLI::Range(1, 1 << 30))
        ->default_str("");
    app.add_option("--size", options.size, "Window size in pixels")->check(CLI::Validator(CheckSize, "WxH"));
    app.add_option("--inspect", options.inspect, "Open the inspector (F1) on the object with this name");
}

// Interactive viewing needs a display; without one SDL would fall back to an invisible window
// that can never be closed.
std::optional<std::string> MissingDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return std::nullopt;
    return "no display (DISPLAY and WAYLAND_DISPLAY are not set) and no SDL_VIDEODRIVER; use "
           "SDL_VIDEODRIVER=offscreen with --screenshot FILE to render without one";
}

// The scene's main camera (or its first) gets the flying controls; a scene without any camera
// gets one of the viewer's own. A scene with a player is looked at through the player's eyes.
void PrepareCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (camera && camera->GetTransform()->Root()->GetGameObject()->CompareTag("Player")) return;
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

void RegisterViewerTypes() {
    RegisterContentTypes(engine::Registry::Instance());
    engine::Registry::Instance()
        .Component<FreeFlyCamera>("FreeFlyCamera")
        .Field("Speed", &FreeFlyCamera::Speed)
        .Field("FastFactor", &FreeFlyCamera::FastFactor)
        .Field("LookSensitivity", &FreeFlyCamera::LookSensitivity);
}

int Run(const ToolCommandLine& commandLine, Options options) {
    const bool screenshot = !options.screenshot.empty();
    if (!screenshot) {
        if (const auto missing = MissingDisplay()) return commandLine.Fail(*missing);
    }
    const size_t x = options.size.find('x');
    options.width = *ParseInt(std::string_view(options.size).substr(0, x));
    options.height = *ParseInt(std::string_view(options.size).substr(x + 1));
    engine::ContentFolder::Set(commandLine.ContentFolder());
    RegisterViewerTypes();

    engine::Engine engine;
    if (engine::ProjectLoader::Load(engine) > 0)
        return commandLine.Fail(engine::ContentFolder::Describe("project.json") +
                                ": the project settings have errors");
    const std::string scene =
        ResolveScene(options.scene, engine::ContentFolder::Path(), engine.Settings().Scenes);
    engine::SceneManager& scenes = AddSimulationModules(engine, screenshot);

    engine::WindowOptions window;
    window.Title = "Scene viewer: " + scene + " (Esc quits, N toggles noclip, F1 inspects)";
    window.Width = options.width;
    window.Height = options.height;
    window.VSync = !screenshot;
    engine::WindowApplication application(engine, window);
    engine::Renderer& renderer = application.GetRenderer();
    ViewKeeper view;
    scenes.SceneLoaded.AddListener([&view](engine::Scene&, const engine::Json&) {
        PrepareCamera();
        view.Restore();
    });
    scenes.WatchContent().SetSceneReload([&scenes, &view](const std::string& path, int) {
        view.Keep();
        scenes.LoadScene(path);
    });
    bool inspected = options.inspect.empty();
    scenes.SceneLoaded.AddListener([&](engine::Scene&, const engine::Json&) {
        if (inspected) return;
        inspected = true;
        application.GetInspector().Show();
        application.GetInspector().Select(engine.Find(options.inspect));
    });
    const int errorsBefore = engine::Log::Count(engine::LogLevel::Error);
    scenes.LoadScene(scene);

    if (!screenshot && options.frames == 0) {
        application.Run();
        return 0;
    }
    const int frames = options.frames > 0 ? options.frames : SCREENSHOT_FRAMES;
    for (int frame = 0; frame < frames && !engine.QuitRequested(); ++frame) {
        application.Frame(1.0f / 60.0f);
        if (frame == 0 && engine::Log::Count(engine::LogLevel::Error) > errorsBefore)
            return commandLine.Fail("scene " + options.scene + ": errors were logged while loading");
        if (frame == 0 && !options.inspect.empty() && !engine.Find(options.inspect))
            return commandLine.Fail("--inspect: the scene has no active object named " + options.inspect);
    }
    engine.SendApplicationQuit();
    if (!screenshot) return 0;
    // The inspector is drawn over the presented frame, so a picture of it is read from the window.
    const engine::Window::Size drawn = application.GetWindow().DrawableSize();
    (options.inspect.empty() ? renderer.Screenshot()
                             : engine::RenderTarget::ReadWindow(drawn.Width, drawn.Height))
        .WritePng(options.screenshot);
    const engine::RenderStats& stats = renderer.Stats();
    std::cout << "scene-viewer: wrote " << options.screenshot << " (" << options.width << " x "
              << options.height << ", " << stats.DrawCalls << " draw calls, " << stats.Triangles
              << " triangles)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("scene-viewer",
                                "Shows a scene in a window with a free-flying camera, or "
                                "renders it to a PNG.");
    Options options;
    AddOptions(commandLine.Options(), options);
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    try {
        return Run(commandLine, options);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
}
