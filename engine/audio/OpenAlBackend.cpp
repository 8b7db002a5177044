/*
 * Turns each frame's voice list into OpenAL sources. Open acquires the device and context, and the
 * backend it returns owns both until its destructor. Mix matches the list by voice id against the
 * sources already playing: new ids go through Start, known ones through Update, and sources whose
 * id is gone are stopped and deleted. Sample data is uploaded on a clip's first use and cached, so
 * later voices of that clip share one buffer.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* Context(void* context) {
    return static_cast<ALCcontext*>(context);
}

// OpenAL's z axis points the other way, so (1, 2, 3) is sent as (1, 2, -3). Mix flips the listener
// in the same way; the two must agree or front and back would swap.
void SetPosition(ALuint source, Vector3 position) {
    alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
}

// While a device opens, the sound drivers print their own lines straight to stderr (a machine
// without a sound card gets a screenful); the caller reports the outcome in one line instead.
class DriverChatterSilenced {
public:
    // The last argument 0 keeps an ALSOFT_LOGLEVEL that the user has already set.
    DriverChatterSilenced() {
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Text still buffered has to go out before the descriptor changes, or it would land in
        // /dev/null.
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        // Without a saved copy stderr could not be restored, so it is left alone when either
        // descriptor is missing.
        if (_saved >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        // After dup2 the stderr descriptor itself holds /dev/null open.
        if (sink >= 0) ::close(sink);
    }
    ~DriverChatterSilenced() {
        if (_saved < 0) return;
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    DriverChatterSilenced(const DriverChatterSilenced&) = delete;
    DriverChatterSilenced& operator=(const DriverChatterSilenced&) = delete;

private:
    int _saved = -1;
};

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const std::string& deviceName, std::string& error) {
    // Lives until the function returns, so context creation is silenced too, and stderr comes back
    // on each return path.
    const DriverChatterSilenced quiet;
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        error = deviceName.empty() ? "no default sound device" : "no sound device named '" + deviceName + "'";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A failure here releases what was acquired so far, so a null result leaves no device open.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device refused a context";
        return nullptr;
    }
    // Gain falls as MinDistance over distance at the default rolloff of 1: with MinDistance 2, a
    // source 8 away plays at 0.25. Nearer than MinDistance it stays at 1, and beyond MaxDistance
    // it falls no further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, and the context
// must be released before it is destroyed and destroyed before its device closes.
OpenAlBackend::~OpenAlBackend() {
    for (const auto& [id, playing] : _playing) {
        alSourceStop(playing.Source);
        alDeleteSources(1, &playing.Source);
    }
    for (const auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
}

unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    const auto found = _buffers.find(clip.get());
    if (found != _buffers.end()) return found->second.second;
    std::vector<int16_t> pcm(clip->Samples().size());
    // Clamping keeps the result within 16 bits: 0.5 becomes 16384, and 1.5 becomes 32767 instead
    // of overflowing.
    std::transform(clip->Samples().begin(), clip->Samples().end(), pcm.begin(), [](float sample) {
        return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->SampleRate());
    _buffers.emplace(clip.get(), std::make_pair(clip, buffer));
    return buffer;
}

unsigned OpenAlBackend::Start(const AudioVoice& voice) {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(voice.Clip)));
    // Gain, pitch and position are set before playback begins, so the first samples are already
    // heard correctly.
    Update(source, voice);
    // Folds the cursor into one clip length: a cursor of 5 s in a 2 s clip starts at 1 s. The
    // floor of 1e-3 keeps the divisor above zero for an empty clip.
    alSourcef(source, AL_SEC_OFFSET,
              static_cast<float>(std::fmod(voice.Cursor, std::max(voice.Clip->Length(), 1e-3f))));
    alSourcePlay(source);
    return source;
}

void OpenAlBackend::Update(unsigned source, const AudioVoice& voice) {
    alSourcef(source, AL_GAIN, voice.Gain);
    // OpenAL accepts only positive pitch, so zero and negative values become 0.01.
    alSourcef(source, AL_PITCH, std::max(voice.Pitch, 0.01f));
    alSourcei(source, AL_LOOPING, voice.Loop ? AL_TRUE : AL_FALSE);
    // A source is either placed or flat, with no mix of the two: a blend of 0.49 is flat, 0.5 is
    // placed. A flat voice sits at the origin relative to the listener, so distance and direction
    // do not affect it.
    const bool positioned = voice.SpatialBlend >= 0.5f;
    alSourcei(source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
    alSourcef(source, AL_REFERENCE_DISTANCE, voice.MinDistance);
    alSourcef(source, AL_MAX_DISTANCE, voice.MaxDistance);
    SetPosition(source, positioned ? voice.Position : Vector3(0.0f));
}

void OpenAlBackend::Mix(std::span<const AudioVoice> voices, const AudioEar& ear, float) {
    alcMakeContextCurrent(Context(_context));
    alListenerf(AL_GAIN, ear.Volume);
    alListener3f(AL_POSITION, ear.Position.x, ear.Position.y, -ear.Position.z);
    const Vector3 forward = ear.Rotation * VECTOR_FORWARD;
    const Vector3 up = ear.Rotation * VECTOR_UP;
    // OpenAL expects the forward vector followed by the up vector in one array.
    const float orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);

    // Marks each source as unseen; those still unmarked after the loop have left the list and are
    // erased below.
    for (auto& [id, playing] : _playing) playing.Seen = false;
    for (const AudioVoice& voice : voices) {
        const auto found = _playing.find(voice.Id);
        if (found == _playing.end()) {
            // Seen starts true, or the sweep below would delete the source in the frame it began.
            _playing.emplace(voice.Id, Playing{Start(voice), true});
        } else {
            // The cursor is not sent again, since the device advances a playing source by itself.
            Update(found->second.Source, voice);
            found->second.Seen = true;
        }
    }
    std::erase_if(_playing, [](const auto& entry) {
        if (entry.second.Seen) return false;
        alSourceStop(entry.second.Source);
        alDeleteSources(1, &entry.second.Source);
        return true;
    });
}

}  // namespace engine
