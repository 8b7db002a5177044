/*
 * Tracks one main clip and a list of one-shots as cursors in seconds, without producing sound
 * itself. Enabling registers the source with AudioSystem, which gathers its voices by
 * CollectVoices and then moves the cursors with AdvancePlayback. One pause flag holds the main
 * clip and the one-shots together, while each keeps its own voice id.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListShelf.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

AudioSource::~AudioSource() {
    ListShelf<OneShot>::Give(_oneShots);
}

void AudioSource::Awake() {
    ListShelf<OneShot>::Take(_oneShots, ONE_SHOT_ROOM);
}

void AudioSource::OnEnable() {
    AudioSystem::Add(this);
    if (PlayOnAwake && Clip) Play();
}

void AudioSource::OnDisable() {
    // Clears the one-shots as well, so nothing resumes when the source is enabled again.
    Stop();
    AudioSystem::Remove(this);
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + what + " on a disabled source on '" + GetName() +
                 "' is ignored");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !Clip) return;
    // A fresh id makes a restart a new sound to the back end instead of a jump in the old one.
    _voiceId = AudioSystem::NextVoiceId();
    _cursor = 0.0;
    _playing = true;
    _paused = false;
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _cursor = 0.0;
    _oneShots.clear();
}

void AudioSource::Pause() {
    // Pausing a silent source leaves the flag clear, so a one-shot started later is not held back.
    _paused = _playing || !_oneShots.empty();
}

void AudioSource::UnPause() {
    _paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot without a clip on '" + GetName() + "'");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // A negative scale becomes 0; values above 1 are kept and can raise the gain past Volume.
    _oneShots.push_back({AudioSystem::NextVoiceId(), std::move(clip), 0.0, std::max(volumeScale, 0.0f)});
}

bool AudioSource::IsPlaying() const {
    return !_paused && (_playing || !_oneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    // Clamped to the clip's ends; without a clip the call does nothing.
    if (Clip) _cursor = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(Clip->Length()));
}

// Pitch 0 freezes the cursors, so a playing clip then stays where it is and does not end.
float AudioSource::ClampedPitch() const {
    return Math::Clamp(Pitch, 0.0f, 3.0f);
}

AudioVoice AudioSource::Voice(uint64_t id, const std::shared_ptr<const AudioClip>& clip, double cursor,
                              float scale) const {
    AudioVoice voice;
    voice.Id = id;
    voice.Clip = clip;
    voice.Cursor = cursor;
    voice.Pitch = ClampedPitch();
    // Muting silences the voice but its cursor still advances, so unmuting lands at the right
    // place.
    voice.Gain = Mute ? 0.0f : Math::Clamp01(Volume) * scale;
    voice.SpatialBlend = Math::Clamp01(SpatialBlend);
    voice.Position = GetTransform()->Position();
    voice.MinDistance = MinDistance;
    voice.MaxDistance = MaxDistance;
    return voice;
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out) const {
    if (_paused) return;
    if (_playing) {
        out.push_back(Voice(_voiceId, Clip, _cursor, 1.0f));
        out.back().Loop = Loop;
    }
    for (const OneShot& shot : _oneShots)
        out.push_back(Voice(shot.Id, shot.Clip, shot.Cursor, shot.VolumeScale));
}

void AudioSource::AdvancePlayback(float deltaTime) {
    if (_paused) return;
    const double step = static_cast<double>(deltaTime) * ClampedPitch();
    if (_playing) {
        _cursor += step;
        // The clip may have been swapped while playing; its own length decides.
        const double length = Clip ? Clip->Length() : 0.0;
        if (_cursor >= length) {
            if (Loop && length > 0.0) {
                // Keeps the overshoot so loops do not drift: at pitch 1 in a 2 second clip, 1.9
                // plus a step of 0.3 wraps to 0.2.
                _cursor = std::fmod(_cursor, length);
            } else {
                _playing = false;
                _cursor = 0.0;
            }
        }
    }
    for (OneShot& shot : _oneShots) shot.Cursor += step;
    // Loop does not apply to one-shots; each is dropped once its cursor reaches its clip's length.
    std::erase_if(_oneShots, [](const OneShot& shot) { return shot.Cursor >= shot.Clip->Length(); });
}

}  // namespace engine
