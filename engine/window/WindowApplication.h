#pragma once

#include <cstdint>
#include <memory>

#include "engine/window/Window.h"

namespace engine {

class Engine;
class Inspector;
class Renderer;
class SdlInputSource;

// The engine in a window: opens the window, adds the SDL input source, sound output and the
// renderer to the engine as modules, sets the Screen from the drawable size, and runs frames
// with the measured frame time. F1 shows the inspector; closing the window ends Run.
class WindowApplication {
public:
    // The engine must outlive the application. Throws std::runtime_error when the window or the
    // renderer cannot be made.
    WindowApplication(Engine& engine, const WindowOptions& options = {});
    ~WindowApplication();
    WindowApplication(const WindowApplication&) = delete;
    WindowApplication& operator=(const WindowApplication&) = delete;

    // Frames until the engine is asked to quit; then sends the application's quit.
    void Run();
    // One frame of `frameTime` seconds: events, the engine's frame, presenting, the inspector.
    void Frame(float frameTime);

    Window& GetWindow() { return _window; }
    Renderer& GetRenderer() { return *_renderer; }
    SdlInputSource& Input() { return *_input; }
    Inspector& GetInspector() { return *_inspector; }

private:
    void PumpEvents();
    void UpdateScreenSize() const;

    Engine& _engine;
    Window _window;
    SdlInputSource* _input = nullptr;
    Renderer* _renderer = nullptr;
    std::unique_ptr<Inspector> _inspector;
    uint64_t _lastCounter = 0;
};

}  // namespace engine
