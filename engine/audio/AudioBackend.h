#pragma once

#include <span>

#include "engine/audio/AudioVoice.h"

namespace engine {

// Renders the voices that play in a frame. Voices missing from a frame have ended or paused.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual void Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float deltaTime) = 0;

    // Gain of a positioned voice at the ear: clamped inverse distance, blended with flat.
    static float Attenuation(const AudioVoice& voice, const AudioEar& ear);
};

}  // namespace engine
