/*
 * Binds the audio components to the names content uses. The strings are the contract with content,
 * so a C++ member can be renamed while its string stays. Values out of range are not handled here;
 * AudioSource clamps volume, pitch and blend when it builds a voice.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaySoundHook.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAudioComponents(Registry& registry) {
    registry.Component<AudioSource>("AudioSource")
        .Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Pitch", &AudioSource::Pitch)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Field("Mute", &AudioSource::Mute)
        .Field("SpatialBlend", &AudioSource::SpatialBlend)
        .Field("MinDistance", &AudioSource::MinDistance)
        .Field("MaxDistance", &AudioSource::MaxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    registry.Component<AudioListener>("AudioListener");
    // Until this has run, StateHooks::Create throws for "PlaySound".
    StateHooks::Register("PlaySound", PlaySoundHook::Create);
}

}  // namespace engine
