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
    // `heard` false: nobody listens, so no voice is gathered or mixed; sources still play and end
    // on game time.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend, bool heard = true);
    ~AudioSystem() override;

    // Mixes in memory only, for whoever reads the mix (tests, recordings).
    static std::unique_ptr<AudioSystem> CreateNull();
    // Headless with no one listening: playback is tracked, nothing is mixed.
    static std::unique_ptr<AudioSystem> CreateUnheard();
    // A sound device (the default one for an empty name). Without a usable device the null back
    // end takes over after one warning, unheard; playback is still tracked.
    static std::unique_ptr<AudioSystem> CreateForDevice(const std::string& deviceName = "");

    void Advance(float deltaTime) override;
    AudioBackend& Backend() const { return *_backend; }
    bool Heard() const { return _heard; }
    // Whether the current engine's sound reaches anyone; false without an audio system. Work that
    // only makes a sound can be left undone where it is not.
    static bool Hearing();

    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    static uint64_t NextVoiceId() { return ++_lastVoiceId; }

private:
    void Mix(float deltaTime);

    std::unique_ptr<AudioBackend> _backend;
    bool _heard;
    std::vector<AudioVoice> _voices;

    static std::vector<AudioSource*> _sources;
    static uint64_t _lastVoiceId;
};

}  // namespace engine
