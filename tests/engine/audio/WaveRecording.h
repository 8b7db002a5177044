#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// Reads back what OpenAL's wave writer recorded (16-bit integer or 32-bit float samples).
struct WaveRecording {
    static std::filesystem::path File;
    // All channels interleaved, scaled to -1..1.
    static std::vector<float> Read();
};

}  // namespace engine
