/*
 * Holds the active listener and the global volume and pause in statics. The first listener enabled
 * takes the place; a further one only causes a warning.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

float AudioListener::_volume = 1.0f;
bool AudioListener::_paused = false;
AudioListener* AudioListener::_active = nullptr;

void AudioListener::OnEnable() {
    if (!_active) {
        _active = this;
    } else if (_active != this) {
        Log::Warning("More than one audio listener is enabled; sound is heard at '" + _active->GetName() +
                     "'");
    }
}

void AudioListener::OnDisable() {
    if (_active == this) _active = nullptr;
}

void AudioListener::SetVolume(float volume) {
    _volume = Math::Clamp01(volume);
}

// Called by the AudioSystem constructor so settings from an earlier system do not carry over; the
// active listener is untouched.
void AudioListener::ResetGlobals() {
    _volume = 1.0f;
    _paused = false;
}

}  // namespace engine
