/*
 * Converts between float colours and the byte array of an image, and writes that array out as a
 * PNG.
 */
#include "engine/render/RgbaImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Adding a half before the cast truncates makes it round to nearest: 0.5 gives 127.5 + 0.5 = 128,
// and 1.0 gives 255.5, cut to 255.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Each size is widened before multiplying, so the byte count cannot overflow int.
RgbaImage::RgbaImage(int width, int height)
    : Width(width), Height(height), Pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

Color RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Color(0.0f);
    const uint8_t* p =
        &Pixels[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void RgbaImage::Set(int x, int y, Color colour) {
    // Writes outside the image are dropped, so shapes may run over its edges.
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    uint8_t* p = &Pixels[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4];
    for (int c = 0; c < 4; ++c) p[c] = ToByte(colour[c]);
}

void RgbaImage::WritePng(const std::string& path) const {
    if (Width <= 0 || Height <= 0) throw std::runtime_error("cannot write an empty image to " + path);
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (!stbi_write_png(path.c_str(), Width, Height, 4, Pixels.data(), Width * 4)) {
        throw std::runtime_error("could not write " + path);
    }
}

}  // namespace engine
