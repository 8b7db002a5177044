#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullAudioBackend::Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float deltaTime) {
    // Whole samples per frame; the fraction carries over so long runs keep the exact rate.
    const double wanted = deltaTime * _rate + _remainder;
    const int frames = static_cast<int>(wanted);
    _remainder = wanted - frames;
    _buffer.assign(frames, 0.0f);
    for (const AudioVoice& voice : voices) {
        const float gain = voice.Gain * ear.Volume * Attenuation(voice, ear);
        if (gain > 0.0f) MixVoice(voice, gain, frames);
    }
    _lastPeak = 0.0f;
    for (const float sample : _buffer) _lastPeak = std::max(_lastPeak, std::abs(sample));
    _peak = std::max(_peak, _lastPeak);
    _framesMixed += frames;
    _lastVoices = static_cast<int>(voices.size());
    if (_recording) _recorded.insert(_recorded.end(), _buffer.begin(), _buffer.end());
}

void NullAudioBackend::MixVoice(const AudioVoice& voice, float gain, int frames) {
    const std::vector<float>& samples = voice.Clip->Samples();
    const int count = static_cast<int>(samples.size());
    if (count == 0) return;
    const double step = voice.Pitch * voice.Clip->SampleRate() / _rate;
    double position = voice.Cursor * voice.Clip->SampleRate();
    float* out = _buffer.data();
    for (int i = 0; i < frames; ++i) {
        if (position >= count) {
            if (!voice.Loop) return;
            position = std::fmod(position, static_cast<double>(count));
        }
        const int index = static_cast<int>(position);
        const float fraction = static_cast<float>(position - index);
        const float next = index + 1 < count ? samples[index + 1] : (voice.Loop ? samples[0] : 0.0f);
        out[i] += (samples[index] + (next - samples[index]) * fraction) * gain;
        position += step;
    }
}

}  // namespace engine
