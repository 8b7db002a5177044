#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays the voices in memory without a device: headless runs, tests and machines without sound.
// A frame's samples are mixed only when something listens (its loudness is asked for, or
// recording is on), so runs nobody hears cost no mixing; the voice bookkeeping goes on either way.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate = AudioClip::DEFAULT_SAMPLE_RATE) : _rate(sampleRate) {}

    const char* Name() const override { return "null"; }
    void Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float deltaTime) override;

    int SampleRate() const { return _rate; }
    // Loudest sample of the last frame's mix.
    float LastPeak() const;
    int64_t FramesMixed() const { return _framesMixed; }
    int LastVoiceCount() const { return static_cast<int>(_voices.size()); }
    // Keeps every mixed sample from now on (mono, at SampleRate()).
    void SetRecording(bool recording) { _recording = recording; }
    const std::vector<float>& Recording() const { return _recorded; }

private:
    // Renders the last frame's voices into the buffer, once.
    void MixFrame() const;
    void MixVoice(const AudioVoice& voice, float gain) const;

    int _rate;
    double _remainder = 0.0;
    int64_t _framesMixed = 0;
    bool _recording = false;
    std::vector<float> _recorded;
    // The last frame, kept until someone listens to it.
    std::vector<AudioVoice> _voices;
    AudioEar _ear;
    int _frames = 0;
    mutable bool _mixed = true;
    mutable std::vector<float> _buffer;
    mutable float _lastPeak = 0.0f;
};

}  // namespace engine
