#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Mixes the voices in memory without a device: headless runs, tests and machines without sound.
// Keeps the loudness of what it mixed, and optionally everything, so tests can listen.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate = AudioClip::DefaultSampleRate) : _rate(sampleRate) {}

    const char* Name() const override { return "null"; }
    void Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float deltaTime) override;

    int SampleRate() const { return _rate; }
    // Loudest sample of the last frame's mix and of all mixes so far.
    float LastPeak() const { return _lastPeak; }
    float Peak() const { return _peak; }
    int64_t FramesMixed() const { return _framesMixed; }
    int LastVoiceCount() const { return _lastVoices; }
    // Keeps every mixed sample from now on (mono, at SampleRate()).
    void SetRecording(bool recording) { _recording = recording; }
    const std::vector<float>& Recording() const { return _recorded; }

private:
    void MixVoice(const AudioVoice& voice, float gain, int frames);

    int _rate;
    double _remainder = 0.0;
    std::vector<float> _buffer;
    float _lastPeak = 0.0f;
    float _peak = 0.0f;
    int64_t _framesMixed = 0;
    int _lastVoices = 0;
    bool _recording = false;
    std::vector<float> _recorded;
};

}  // namespace engine
