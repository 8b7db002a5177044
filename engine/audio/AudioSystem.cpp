/*
 * Keeps a static list of enabled sources and drives them once per frame. Advance first passes the
 * current voices and the ear to the back end, then moves each sounding source on by the frame
 * time. An unheard system skips the mix but still advances, so clips end at the same game time.
 * The source list and voice ids are static and thus shared by successive systems.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<AudioSource*> AudioSystem::_sources;
uint64_t AudioSystem::_lastVoiceId = 0;

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, bool heard)
    : _backend(std::move(backend)), _heard(heard) {
    // The listener settings are static and would otherwise survive from a previous system.
    AudioListener::ResetGlobals();
}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::CreateNull() {
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

std::unique_ptr<AudioSystem> AudioSystem::CreateUnheard() {
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>(), false);
}

std::unique_ptr<AudioSystem> AudioSystem::CreateForDevice(const std::string& deviceName) {
    std::string error;
    if (auto device = OpenAlBackend::Open(deviceName, error))
        return std::make_unique<AudioSystem>(std::move(device));
    Log::Warning("Sound is off (" + error + "); playback is tracked without output");
    return CreateUnheard();
}

bool AudioSystem::Hearing() {
    const Engine* engine = Engine::CurrentOrNull();
    const AudioSystem* audio = engine ? engine->GetModule<AudioSystem>() : nullptr;
    return audio && audio->_heard;
}

void AudioSystem::Add(AudioSource* source) {
    // _slot is the source's index in the list, or -1 when absent, so adding twice has no effect.
    if (source->_slot >= 0) return;
    source->_slot = static_cast<int>(_sources.size());
    _sources.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    const int slot = source->_slot;
    if (slot < 0) return;
    // Fills the gap with the last source, so removal takes constant time but changes the order:
    // removing A from A, B, C leaves C, B with C in slot 0. When the source is itself last, line
    // order matters: its slot is set to -1 after the move.
    _sources[slot] = _sources.back();
    _sources[slot]->_slot = slot;
    _sources.pop_back();
    source->_slot = -1;
}

void AudioSystem::Advance(float deltaTime) {
    const bool paused = AudioListener::Paused();
    // Mixed before advancing because a voice's cursor means the start of this frame.
    if (_heard) Mix(deltaTime);
    if (paused) return;
    for (AudioSource* source : _sources) {
        if (source->Sounding()) source->AdvancePlayback(deltaTime);
    }
}

void AudioSystem::Mix(float deltaTime) {
    AudioEar ear;
    ear.Volume = AudioListener::Volume();
    if (const AudioListener* listener = AudioListener::Active()) {
        ear.Position = listener->GetTransform()->Position();
        ear.Rotation = listener->GetTransform()->Rotation();
    }
    _voices.clear();
    // While paused the back end still gets a call, with no voices, which tells it that they have
    // stopped sounding.
    if (!AudioListener::Paused()) {
        for (const AudioSource* source : _sources) source->CollectVoices(_voices);
    }
    _backend->Mix(_voices, ear, deltaTime);
}

}  // namespace engine
