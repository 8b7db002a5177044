/*
 * Uploads pixels into a GL texture whose filtering and mipmaps follow from its format. Both
 * constructors end in the same upload, and Update later rewrites that storage with the same pixel
 * layout. These calls need a current GL context and leave the texture bound to the active unit.
 */
#include "engine/render/Texture.h"

#include <stdexcept>

#include "engine/render/RgbaImage.h"

namespace engine {
namespace {

GLenum Layout(Texture::Format format) {
    return format == Texture::Format::Rgba ? GL_RGBA : GL_RED;
}
GLenum Internal(Texture::Format format) {
    return format == Texture::Format::Rgba ? GL_RGBA8 : GL_R8;
}

}  // namespace

Texture::Texture(int width, int height, Format format, std::span<const uint8_t> pixels, bool repeat)
    : _width(width), _height(height), _format(format) {
    const size_t channels = format == Format::Rgba ? 4 : 1;
    // Checked before the GL name is made, because the destructor doesn't run when a constructor
    // throws.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width * height) * channels) {
        throw std::invalid_argument("texture pixels do not match its size");
    }
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows are packed without padding. Under GL's default alignment of 4, a single-channel row 5
    // wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(Internal(format)), width, height, 0, Layout(format),
                 GL_UNSIGNED_BYTE, pixels.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (format == Format::Rgba) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

Texture::Texture(const RgbaImage& image, bool repeat)
    : Texture(image.Width, image.Height, Format::Rgba, image.Pixels, repeat) {}

Texture::~Texture() {
    glDeleteTextures(1, &_id);
}

void Texture::Update(std::span<const uint8_t> pixels) {
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, Layout(_format), GL_UNSIGNED_BYTE,
                    pixels.data());
    // The smaller levels would otherwise still show the old pixels.
    if (_format == Format::Rgba) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::Bind(int unit) const {
    // The unit must be selected first, since binding acts on the active one.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, _id);
}

}  // namespace engine
