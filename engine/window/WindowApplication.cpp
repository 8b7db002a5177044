/*
 * Joins the engine to a window and drives it frame by frame. Input, sound and renderer are handed
 * to the engine as modules, while plain pointers to the input source and renderer stay here for
 * pushing events and presenting. Each frame runs from events through the engine's tick to
 * presenting, the overlay and the swap.
 */
#include "engine/window/WindowApplication.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Renderer.h"
#include "engine/window/Inspector.h"

namespace engine {

WindowApplication::WindowApplication(Engine& engine, const WindowOptions& options)
    : _engine(engine), _window(options) {
    UpdateScreenSize();
    auto input = std::make_unique<SdlInputSource>();
    _input = input.get();
    engine.AddModule(std::make_unique<InputSystem>(std::move(input)));
    engine.AddModule(AudioSystem::CreateForDevice());
    auto renderer = std::make_unique<Renderer>(engine);
    _renderer = renderer.get();
    engine.AddModule(std::move(renderer));
    _inspector = std::make_unique<Inspector>(_window);
}

// The inspector and the renderer's graphics go first, while the context still exists: _window is a
// member and is destroyed only after this body.
WindowApplication::~WindowApplication() {
    _inspector.reset();
    _renderer->ReleaseGraphics();
}

void WindowApplication::Run() {
    _lastCounter = SDL_GetPerformanceCounter();
    while (!_engine.QuitRequested()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        // Ticks are subtracted as integers and divided as doubles, so a large counter value costs
        // no precision: 16,000,000 ticks at 1,000,000,000 per second give 0.016.
        const auto measured = static_cast<float>(static_cast<double>(now - _lastCounter) /
                                                 static_cast<double>(SDL_GetPerformanceFrequency()));
        _lastCounter = now;
        Frame(measured);
        // Minimised or in the background: nothing is drawn, so wait for the platform instead of spinning.
        if (_engine.ApplicationPaused() && (SDL_GetWindowFlags(_window.Handle()) & SDL_WINDOW_MINIMIZED)) {
            // With a null event SDL leaves what arrived in the queue for the next PumpEvents. The
            // wait counts towards the next measured frame time.
            SDL_WaitEventTimeout(nullptr, 100);
        }
    }
    _engine.SendApplicationQuit();
}

void WindowApplication::Frame(float frameTime) {
    PumpEvents();
    // Layout, input positions and the frame all use the drawable size, also mid-resize.
    UpdateScreenSize();
    _engine.Tick(frameTime);
    const Window::Size size = _window.DrawableSize();
    _renderer->Present(size.Width, size.Height);
    _inspector->Draw(_engine, _renderer->Stats(), frameTime);
    _window.Swap();
    // Applied after the tick, so a cursor change made by the game takes effect in the same frame.
    _window.ApplyCursor();
}

void WindowApplication::PumpEvents() {
    SDL_Event event;
    while (_window.PollEvent(event)) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
            _inspector->Toggle();
            continue;
        }
        // What the inspector takes never reaches the game's input.
        if (_inspector->Consume(_engine, event)) continue;
        _input->Push(event);
    }
}

void WindowApplication::UpdateScreenSize() const {
    const Window::Size size = _window.DrawableSize();
    if (size.Width != Screen::Width() || size.Height != Screen::Height())
        Screen::SetSize(size.Width, size.Height);
}

}  // namespace engine
