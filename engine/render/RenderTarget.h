#pragma once

#include <epoxy/gl.h>

#include "engine/render/RgbaImage.h"

namespace engine {

// The frame the renderer draws into: colour and depth at the screen's size. Drawing into our own
// buffers keeps resizes and read-backs the same in a window and offscreen, where the system's
// surface may keep its first size.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Reallocates when the size changed; then binds it for drawing.
    void BindForDrawing(int width, int height);
    // Copies the frame to the window's surface of `width` x `height` pixels.
    void Present(int width, int height) const { CopyTo(0, width, height); }
    // Stretches the frame onto `framebuffer` (0: the window's) of `width` x `height` pixels and
    // leaves that bound for drawing.
    void CopyTo(GLuint framebuffer, int width, int height) const;
    GLuint Framebuffer() const { return _framebuffer; }
    // The last frame, rows from the top.
    RgbaImage ReadPixels() const;
    // The window's own back buffer's lower-left `width` x `height` pixels, rows from the top.
    static RgbaImage ReadWindow(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Release();
    static RgbaImage ReadBound(int width, int height);

    GLuint _framebuffer = 0;
    GLuint _colour = 0;
    GLuint _depth = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
