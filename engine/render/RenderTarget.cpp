/*
 * Owns an offscreen framebuffer with colour and depth-stencil renderbuffers, made on the first
 * BindForDrawing and remade when the size changes. Once drawn, the frame can be stretched onto
 * another framebuffer or read back into an image. Both reading paths, from this target or from the
 * window, end in ReadBound, which reads whatever framebuffer the caller has bound for reading.
 */
#include "engine/render/RenderTarget.h"

#include <cstring>
#include <stdexcept>

namespace engine {

RenderTarget::~RenderTarget() {
    Release();
}

// GL ignores the name 0 when deleting, so this also works before anything was allocated and when
// called twice. Zeroing the names makes the next BindForDrawing allocate anew.
void RenderTarget::Release() {
    glDeleteRenderbuffers(1, &_depth);
    glDeleteRenderbuffers(1, &_colour);
    glDeleteFramebuffers(1, &_framebuffer);
    _framebuffer = _colour = _depth = 0;
    _width = _height = 0;
}

void RenderTarget::BindForDrawing(int width, int height) {
    if (width != _width || height != _height || !_framebuffer) {
        Release();
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glGenRenderbuffers(1, &_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, _colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
        // Releasing before the throw leaves the target empty rather than half made, so a later
        // call starts over.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            throw std::runtime_error("the frame buffer of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " is not complete");
        }
        _width = width;
        _height = height;
    }
    // Needed even when nothing was reallocated, as other framebuffers may have been bound since;
    // the viewport is not part of the framebuffer's state and is set with it.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, width, height);
}

void RenderTarget::CopyTo(GLuint framebuffer, int width, int height) const {
    if (!_framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Only colour is copied: GL allows linear filtering in a blit for colour, but not for depth or
    // stencil.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

RgbaImage RenderTarget::ReadPixels() const {
    // Without a framebuffer both sizes are 0, so the image is empty.
    if (!_framebuffer) return RgbaImage(_width, _height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    return ReadBound(_width, _height);
}

RgbaImage RenderTarget::ReadWindow(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Sets the read buffer of the framebuffer bound for reading, so the window has to be bound
    // first.
    glReadBuffer(GL_BACK);
    return ReadBound(width, height);
}

RgbaImage RenderTarget::ReadBound(int width, int height) {
    RgbaImage image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    // A screenshot shows what the screen shows, whatever alpha the clear colour had.
    for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    // GL reads from the bottom row up.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in and stops at the middle: with 5 rows, 0 and 4 then 1 and 3
    // trade places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &image.Pixels[static_cast<size_t>(y) * row];
        uint8_t* bottom = &image.Pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

}  // namespace engine
