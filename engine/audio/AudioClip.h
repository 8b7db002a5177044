#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// Mono sound samples in -1..1 at one sample rate. The game's clips are synthesized by name (no
// sound files), the same on every run; their samples are made when first read, so a clip that
// is only loaded and timed costs its length alone.
class AudioClip final : public Asset {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 22050;

    AudioClip(std::string id, int sampleRate, std::vector<float> samples);
    // A clip of `sampleCount` samples that `make` lays down when they are first read.
    AudioClip(std::string id, int sampleRate, int sampleCount, std::function<std::vector<float>()> make);

    // The clip made by the generator of that name ("rifle_shot" or "clip:rifle_shot"); the id is
    // "clip:" + name. Throws ContentError for a name no generator has.
    static std::shared_ptr<const AudioClip> Synthesize(std::string_view name);
    static std::vector<std::string> GeneratorNames();

    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const;
    int SampleCount() const { return _sampleCount; }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(_sampleCount) / static_cast<float>(_sampleRate); }

private:
    int _sampleRate;
    int _sampleCount;
    mutable std::once_flag _made;
    mutable std::function<std::vector<float>()> _make;
    mutable std::vector<float> _samples;
};

}  // namespace engine
