/*
 * Builds a sound by adding layers into one sample buffer of fixed length. The layer methods return
 * the synth for chaining, and Finish scales the sum and moves the samples out, so it comes last.
 * Noise and Swell draw from the same seeded generator, so changing their order or lengths changes
 * the noise that follows.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

SoundSynth::SoundSynth(int sampleRate, float seconds, uint64_t seed)
    : _rate(sampleRate),
      _seconds(seconds),
      _samples(static_cast<size_t>(SampleCount(sampleRate, seconds)), 0.0f),
      _random(seed) {}

// Rounds up so a partial sample still gets a place: 0.0125 s at 1000 Hz is 12.5, giving 13.
int SoundSynth::SampleCount(int sampleRate, float seconds) {
    return static_cast<int>(std::ceil(seconds * static_cast<float>(sampleRate)));
}

// Clamping cuts a layer off at the buffer's ends; one that starts past the end adds nothing.
int SoundSynth::Index(float seconds) const {
    return std::clamp(static_cast<int>(seconds * static_cast<float>(_rate)), 0,
                      static_cast<int>(_samples.size()));
}

SoundSynth& SoundSynth::Noise(float start, float length, float amplitude, float decay, float smoothing) {
    const int from = Index(start);
    const int to = Index(start + length);
    float filtered = 0.0f;
    for (int i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / static_cast<float>(_rate);
        // A one-pole low-pass: with smoothing 0.9 the value moves a tenth of the way to each new
        // random sample, with 0 it follows the noise exactly, and with 1 it stays silent.
        filtered += (1.0f - smoothing) * (_random.Range(-1.0f, 1.0f) - filtered);
        _samples[i] += filtered * amplitude * std::exp(-decay * t);
    }
    return *this;
}

SoundSynth& SoundSynth::Tone(float start, float length, float fromHz, float toHz, float amplitude,
                             float decay) {
    const int from = Index(start);
    const int to = Index(start + length);
    double phase = 0.0;
    for (int i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / static_cast<float>(_rate);
        const float hz = Math::Lerp(fromHz, toHz, t / length);
        // Summing the phase step by step keeps the wave continuous while the frequency slides.
        phase += 2.0 * Math::PI * hz / _rate;
        _samples[i] += static_cast<float>(std::sin(phase)) * amplitude * std::exp(-decay * t);
    }
    return *this;
}

// Both envelopes fall below one percent by the end of their layers (exp(-4.8) and exp(-5)), so the
// cutoff leaves no audible step.
SoundSynth& SoundSynth::Click(float start, float amplitude) {
    Noise(start, 0.012f, amplitude, 400.0f, 0.1f);
    return Tone(start, 0.02f, 3200.0f, 2400.0f, amplitude * 0.6f, 250.0f);
}

SoundSynth& SoundSynth::Swell(float start, float length, float amplitude, float smoothing) {
    const int from = Index(start);
    const int to = Index(start + length);
    float filtered = 0.0f;
    for (int i = from; i < to; ++i) {
        // Here t is the fraction of the range that fits in the buffer, not seconds, so a swell cut
        // short still fades out.
        const float t = static_cast<float>(i - from) / static_cast<float>(std::max(1, to - from));
        filtered += (1.0f - smoothing) * (_random.Range(-1.0f, 1.0f) - filtered);
        _samples[i] += filtered * amplitude * std::sin(Math::PI * t);
    }
    return *this;
}

std::vector<float> SoundSynth::Finish(float peak) {
    float loudest = 0.0f;
    for (const float sample : _samples) loudest = std::max(loudest, std::abs(sample));
    // Silence is left as it is, which avoids dividing by zero.
    if (loudest > 0.0f) {
        for (float& sample : _samples) sample *= peak / loudest;
    }
    return std::move(_samples);
}

}  // namespace engine
