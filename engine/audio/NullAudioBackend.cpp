#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

void NullAudioBackend::Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float deltaTime) {
    // Whole samples per frame; the fraction carries over so long runs keep the exact rate.
    const double wanted = deltaTime * _rate + _remainder;
    _frames = static_cast<int>(wanted);
    _remainder = wanted - _frames;
    _framesMixed += _frames;
    _voices.assign(voices.begin(), voices.end());
    _ear = ear;
    _mixed = false;
    if (!_recording) return;
    MixFrame();
    _recorded.insert(_recorded.end(), _buffer.begin(), _buffer.end());
}

float NullAudioBackend::LastPeak() const {
    MixFrame();
    return _lastPeak;
}

void NullAudioBackend::MixFrame() const {
    if (_mixed) return;
    _mixed = true;
    _buffer.assign(_frames, 0.0f);
    for (const AudioVoice& voice : _voices) {
        const float gain = voice.Gain * _ear.Volume * Attenuation(voice, _ear);
        if (gain > 0.0f) MixVoice(voice, gain);
    }
    _lastPeak = 0.0f;
    for (const float sample : _buffer) _lastPeak = std::max(_lastPeak, std::abs(sample));
}

void NullAudioBackend::MixVoice(const AudioVoice& voice, float gain) const {
    const int frames = _frames;
    const float* samples = voice.Clip->Samples().data();
    const int count = voice.Clip->SampleCount();
    if (count == 0) return;
    const double step = voice.Pitch * voice.Clip->SampleRate() / _rate;
    double position = voice.Cursor * voice.Clip->SampleRate();
    float* out = _buffer.data();
    const double lastPair = count - 1;
    for (int i = 0; i < frames;) {
        if (position >= count) {
            if (!voice.Loop) return;
            position = std::fmod(position, static_cast<double>(count));
        }
        if (position >= lastPair || step <= 0.0) {
            // The final sample blends towards the start when looping, towards silence otherwise.
            const int index = static_cast<int>(position);
            const float next = voice.Loop ? samples[0] : 0.0f;
            const float fraction = static_cast<float>(position - index);
            out[i++] += (samples[index] + (next - samples[index]) * fraction) * gain;
            position += step;
            continue;
        }
        // A stretch where every sample and its successor lie inside the clip, stepped in 32.32
        // fixed point so the loop is integer work only.
        constexpr double ONE = 4294967296.0;
        int run = std::min(frames - i, static_cast<int>(std::ceil((lastPair - position) / step)));
        uint64_t at = static_cast<uint64_t>(position * ONE);
        const uint64_t increment = static_cast<uint64_t>(step * ONE);
        if (run > 0 &&
            ((at + increment * static_cast<uint64_t>(run - 1)) >> 32) >= static_cast<uint64_t>(count - 1))
            --run;
        for (int k = 0; k < run; ++k, ++i, at += increment) {
            const auto index = static_cast<size_t>(at >> 32);
            const float fraction =
                static_cast<float>(static_cast<uint32_t>(at)) * static_cast<float>(1.0 / ONE);
            out[i] += (samples[index] + (samples[index + 1] - samples[index]) * fraction) * gain;
        }
        position = static_cast<double>(at) / ONE;
        // Rounding left the position a hair short of the last pair: treat it as reached.
        if (run == 0) position = lastPair;
    }
}

}  // namespace engine
