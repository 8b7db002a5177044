/*
 * Opens the window and its graphics context through SDL and hands out events in drawable pixels.
 * Construction goes video, window, context, and a failing step undoes the earlier ones by hand,
 * because the destructor does not run when the constructor throws. Each polled event is converted
 * before the caller sees it.
 */
#include "engine/window/Window.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Cursor.h"

namespace engine {
namespace {

// Rounds to the nearest integer, halves away from zero, so motion in both directions scales alike:
// 3 at 1.5 gives 5 and -3 gives -5.
int Scaled(int value, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(value) * scale));
}

}  // namespace

Window::Window(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _window =
        SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                         options.Height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        // Copied before the cleanup calls, which can replace SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + reason);
    }
    // GLES is tried only after the desktop core profile has failed, so the reason below comes from
    // the last attempt.
    if (!CreateContext(false) && !CreateContext(true)) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create an OpenGL 3.3 or GLES 3.0 context: " + reason);
    }
    if (SDL_GL_SetSwapInterval(options.VSync ? 1 : 0) != 0 && options.VSync) {
        Log::Info(std::string("no v-sync on this display: ") + SDL_GetError());
    }
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// SDL reads these attributes when it creates a context, so each attempt sets its own profile and
// version first.
bool Window::CreateContext(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    _context = SDL_GL_CreateContext(_window);
    if (!_context) return false;
    SDL_GL_MakeCurrent(_window, _context);
    _gles = gles;
    return true;
}

Window::Size Window::DrawableSize() const {
    Size size;
    SDL_GL_GetDrawableSize(_window, &size.Width, &size.Height);
    return size;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
}

bool Window::PollEvent(SDL_Event& event) {
    if (!SDL_PollEvent(&event)) return false;
    ToDrawablePixels(event);
    return true;
}

// The factors come from the current sizes: a 1280 wide window with a 2560 wide surface gives 2, so
// x 100 becomes 200. A window size of 0 falls back to 1 instead of dividing by zero. Event types
// outside the switch pass unchanged.
void Window::ToDrawablePixels(SDL_Event& event) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const Size drawable = DrawableSize();
    const float sx =
        windowWidth > 0 ? static_cast<float>(drawable.Width) / static_cast<float>(windowWidth) : 1.0f;
    const float sy =
        windowHeight > 0 ? static_cast<float>(drawable.Height) / static_cast<float>(windowHeight) : 1.0f;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            event.motion.x = Scaled(event.motion.x, sx);
            event.motion.y = Scaled(event.motion.y, sy);
            event.motion.xrel = Scaled(event.motion.xrel, sx);
            event.motion.yrel = Scaled(event.motion.yrel, sy);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.x = Scaled(event.button.x, sx);
            event.button.y = Scaled(event.button.y, sy);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                // Replaced by the present drawable size rather than scaled, so an older resize
                // still in the queue reports the same size as the newest.
                event.window.data1 = drawable.Width;
                event.window.data2 = drawable.Height;
            }
            break;
        default:
            break;
    }
}

void Window::ApplyCursor() const {
    const bool locked = Cursor::LockState() == CursorLockMode::Locked;
    // Locked hides the cursor even when Cursor::Visible is true; Confined only keeps it inside the
    // window.
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(_window, Cursor::LockState() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(Cursor::Visible() && !locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
