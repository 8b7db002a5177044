#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineModule.h"

namespace engine {

class AudioSource;

// Hands the sounds of all enabled sources to a back end once per frame and moves their playback
// on by the frame's game time. A new audio system starts at full global volume, unpaused.
class AudioSystem final : public EngineModule {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // Headless: mixes in memory only.
    static std::unique_ptr<AudioSystem> CreateNull();
    // A sound device (the default one for an empty name). Without a usable device the null back
    // end takes over after one warning; playback is still tracked.
    static std::unique_ptr<AudioSystem> CreateForDevice(const std::string& deviceName = "");

    void Advance(float deltaTime) override;
    AudioBackend& Backend() const { return *_backend; }

    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    static uint64_t NextVoiceId() { return ++_lastVoiceId; }

private:
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioVoice> _voices;

    static std::vector<AudioSource*> _sources;
    static uint64_t _lastVoiceId;
};

}  // namespace engine
