#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays the voices on a sound device through OpenAL: one source per voice, one buffer per clip.
// Positions are converted to OpenAL's right-handed axes.
class OpenAlBackend final : public AudioBackend {
public:
    // The named device, or the default one for an empty name; nullptr with the reason in `error`.
    static std::unique_ptr<OpenAlBackend> Open(const std::string& deviceName, std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* Name() const override { return "OpenAL"; }
    void Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float deltaTime) override;

private:
    struct Playing {
        unsigned Source = 0;
        bool Seen = false;
    };

    // The device and context, kept opaque so this header does not depend on OpenAL's.
    OpenAlBackend(void* device, void* context) : _device(device), _context(context) {}
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    unsigned Start(const AudioVoice& voice);
    static void Update(unsigned source, const AudioVoice& voice);

    void* _device;
    void* _context;
    std::unordered_map<uint64_t, Playing> _playing;
    // Holding the clips keeps their addresses from being reused while a buffer refers to them.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> _buffers;
};

}  // namespace engine
