#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <span>

namespace engine {

struct RgbaImage;

// One GL texture. Colour textures are RGBA with mipmaps and repeat; single-channel ones (the font
// atlas) are linear without mipmaps and clamp.
class Texture {
public:
    enum class Format { Rgba, Red };

    Texture(int width, int height, Format format, std::span<const uint8_t> pixels, bool repeat);
    explicit Texture(const RgbaImage& image, bool repeat = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces all pixels; the size stays.
    void Update(std::span<const uint8_t> pixels);
    void Bind(int unit) const;
    GLuint Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    GLuint _id = 0;
    int _width;
    int _height;
    Format _format;
};

}  // namespace engine
