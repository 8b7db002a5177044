#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// Mono sound samples in -1..1 at one sample rate. The game's clips are synthesized by name when
// they are first needed (no sound files), the same on every run.
class AudioClip final : public Asset {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 22050;

    AudioClip(std::string id, int sampleRate, std::vector<float> samples);

    // The clip made by the generator of that name ("rifle_shot" or "clip:rifle_shot"); the id is
    // "clip:" + name. Throws ContentError for a name no generator has.
    static std::shared_ptr<const AudioClip> Synthesize(std::string_view name);
    static std::vector<std::string> GeneratorNames();

    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    int SampleCount() const { return static_cast<int>(_samples.size()); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate); }

private:
    int _sampleRate;
    std::vector<float> _samples;
};

}  // namespace engine
