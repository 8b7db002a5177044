#pragma once

#include <SDL.h>

#include <string>

namespace engine {

struct WindowOptions {
    std::string Title = "Skirmish";
    int Width = 1280;
    int Height = 720;
    bool VSync = true;
};

// An SDL window with an OpenGL 3.3 core context (GLES 3.0 where desktop GL is missing) made
// current, resizable and aware of high-density displays. With SDL_VIDEODRIVER=offscreen it
// needs no display server.
class Window {
public:
    struct Size {
        int Width = 0;
        int Height = 0;
    };

    // Throws std::runtime_error naming SDL's reason when video, the window or the context fails.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    SDL_GLContext Context() const { return _context; }
    bool IsGles() const { return _gles; }
    // Pixels of the drawing surface; more than the window's size on high-density displays.
    Size DrawableSize() const;
    void SetSize(int width, int height);

    // The next pending event with positions and sizes in drawable pixels, so input, layout and
    // rendering share one unit.
    bool PollEvent(SDL_Event& event);
    void Swap() const { SDL_GL_SwapWindow(_window); }
    // Shows, hides and captures the system cursor as Cursor asks.
    void ApplyCursor() const;

private:
    void ToDrawablePixels(SDL_Event& event) const;
    bool CreateContext(bool gles);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _gles = false;
};

}  // namespace engine
