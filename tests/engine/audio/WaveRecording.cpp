/*
 * Loads the whole recording and walks its RIFF chunks, taking the sample width from the format
 * chunk and turning the data chunk into floats. A file that cannot be opened yields no bytes and
 * throws like one without a RIFF header.
 */
#include "tests/engine/audio/WaveRecording.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

std::filesystem::path WaveRecording::File;

std::vector<float> WaveRecording::Read() {
    std::ifstream in(File, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        throw std::runtime_error("not a wave file");
    // The uint8_t casts stop a negative char from spreading its sign into the high byte.
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    int bits = 16;
    std::vector<float> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) bits = u16(at + 22);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The size in the header may exceed what was written, so the end is capped at the
            // file's length.
            const size_t end = std::min(bytes.size(), at + 8 + size);
            for (size_t p = at + 8; p + bits / 8 <= end; p += bits / 8) {
                if (bits == 16) {
                    samples.push_back(static_cast<int16_t>(u16(p)) / 32768.0f);
                } else {
                    const uint32_t raw = u32(p);
                    float value;
                    std::memcpy(&value, &raw, sizeof(value));
                    samples.push_back(value);
                }
            }
            break;
        }
        // RIFF pads chunks to an even length: a size of 5 advances 14 bytes.
        at += 8 + size + (size & 1);
    }
    return samples;
}

}  // namespace engine
