#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// Pixels in memory, 8 bits a channel, rows from the top: generated textures and screenshots.
struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    RgbaImage() = default;
    RgbaImage(int width, int height);

    // Channels 0..1; x from the left, y from the top. Outside the image transparent black.
    Color At(int x, int y) const;
    void Set(int x, int y, Color colour);
    // Throws std::runtime_error when the file cannot be written.
    void WritePng(const std::string& path) const;
};

}  // namespace engine
