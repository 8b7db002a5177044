#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ear of the scene (usually on the main camera) and the game's global sound settings: one
// volume over all sources and a pause that holds every source where it is.
class AudioListener : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // 0..1.
    static float Volume() { return _volume; }
    static void SetVolume(float volume);
    static bool Paused() { return _paused; }
    static void SetPaused(bool paused) { _paused = paused; }
    // The listener sounds are heard from: the first one enabled that is still enabled.
    static AudioListener* Active() { return _active; }

private:
    friend class AudioSystem;
    static void ResetGlobals();

    static float _volume;
    static bool _paused;
    static AudioListener* _active;
};

}  // namespace engine
