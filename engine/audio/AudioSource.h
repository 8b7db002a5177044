#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays clips from an object's position. Playback follows game time: a clip at pitch 2 ends
// after half its length, and a non-looping clip stops by itself at its end. Disabling the
// component or deactivating its object stops it.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> Clip;
    // 0..1.
    float Volume = 1.0f;
    // Playback rate, 0..3.
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = true;
    bool Mute = false;
    // 0 flat, 1 fully 3D.
    float SpatialBlend = 0.0f;
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;

    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    // Its list of one-shots goes to the next source made.
    ~AudioSource() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays Clip from its start (again, if it was playing).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once on top of whatever plays; Stop ends these too.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // The main clip or a one-shot is sounding (not paused).
    bool IsPlaying() const;
    // Seconds into the main clip.
    float Time() const { return static_cast<float>(_cursor); }
    void SetTime(float seconds);

    // Used by the audio system each frame.
    bool Sounding() const { return _playing || !_oneShots.empty(); }
    void CollectVoices(std::vector<AudioVoice>& out) const;
    void AdvancePlayback(float deltaTime);

private:
    friend class AudioSystem;

    struct OneShot {
        uint64_t Id;
        std::shared_ptr<const AudioClip> Clip;
        double Cursor;
        float VolumeScale;
    };

    bool CanPlay(const char* what) const;
    AudioVoice Voice(uint64_t id, const std::shared_ptr<const AudioClip>& clip, double cursor,
                     float scale) const;
    float ClampedPitch() const;

    uint64_t _voiceId = 0;
    double _cursor = 0.0;
    bool _playing = false;
    bool _paused = false;
    std::vector<OneShot> _oneShots;
    // Room for a weapon's burst sounding over each other.
    static constexpr size_t ONE_SHOT_ROOM = 8;
    int _slot = -1;
};

}  // namespace engine
