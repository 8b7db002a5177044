#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace engine {

// Builds a sound out of decaying tones, filtered noise bursts and clicks laid over each other.
// Seeded, so the same recipe always gives the same samples.
class SoundSynth {
public:
    SoundSynth(int sampleRate, float seconds, uint64_t seed);

    // Samples in a sound of that many seconds.
    static int SampleCount(int sampleRate, float seconds);
    float Seconds() const { return _seconds; }

    // Noise from `start` for `length` seconds; `decay` is the envelope's rate per second and
    // `smoothing` (0..1) how strongly it is low-passed (higher is darker).
    SoundSynth& Noise(float start, float length, float amplitude, float decay, float smoothing);
    // A sine sliding from one frequency to another, with an exponential decay.
    SoundSynth& Tone(float start, float length, float fromHz, float toHz, float amplitude, float decay);
    // A very short bright transient, as of metal parts meeting.
    SoundSynth& Click(float start, float amplitude);
    // A noise swell rising then falling over its length (movement through air, cloth).
    SoundSynth& Swell(float start, float length, float amplitude, float smoothing);
    // Scales the whole sound so its loudest sample has this magnitude.
    std::vector<float> Finish(float peak = 0.9f);

private:
    int Index(float seconds) const;

    int _rate;
    float _seconds;
    std::vector<float> _samples;
    Random _random;
};

}  // namespace engine
