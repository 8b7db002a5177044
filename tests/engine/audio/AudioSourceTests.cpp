/*
 * Plays constant tones through an audio system whose backend keeps the last peak and voice count,
 * so loudness and timing are checked as plain numbers. The fixture installs the system, then adds
 * one source with a one-second clip; each test changes the source or the global listener settings,
 * steps the world and reads the result. Other tests tie sounds to animation states, compare an
 * unheard system with a heard one and check the built-in clip generators. Peaks are refreshed by
 * stepping, so a changed setting needs a step before it can be read.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A steady tone of exactly one second, so lengths and levels are easy to reason about.
std::shared_ptr<const AudioClip> Tone(float seconds = 1.0f, float level = 0.5f) {
    // With 1000 samples for each second, Tone(0.5f) holds 500 samples. Each sample equals level,
    // so the mixed peak is simply level times the gains applied.
    return std::make_shared<AudioClip>("clip:test_tone", 1000,
                                       std::vector<float>(static_cast<size_t>(seconds * 1000), level));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto system = AudioSystem::CreateNull();
        // The pointer is taken before the system is moved into the engine, which owns it from then
        // on. The cast relies on CreateNull supplying a NullAudioBackend.
        backend = static_cast<NullAudioBackend*>(&system->Backend());
        world.GetEngine().AddModule(std::move(system));
        GameObject* object = world.CreateObject("Speaker");
        source = object->AddComponent<AudioSource>();
        source->Clip = Tone();
    }

    TestWorld world{1234, 0.05f};
    NullAudioBackend* backend = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaybackEndsWithTheClipAtItsPitch) {
    struct Case {
        float pitch;
        float stillPlaying;
        float stopped;
    };
    // A one-second clip lasts 1 / pitch seconds: 1, 0.5 and 2. The two times in each case lie just
    // before and just after that end.
    for (const Case c : {Case{1.0f, 0.9f, 1.05f}, Case{2.0f, 0.45f, 0.55f}, Case{0.5f, 1.9f, 2.05f}}) {
        source->Pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        world.StepSeconds(c.stillPlaying);
        EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
        // Steps the remaining difference, because the clip has already run for stillPlaying
        // seconds.
        world.StepSeconds(c.stopped - c.stillPlaying);
        EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, LoopingWrapsAndGameTimeDrivesIt) {
    source->Loop = true;
    source->Play();
    world.StepSeconds(2.5f);
    EXPECT_TRUE(source->IsPlaying());
    // 2.5 seconds of a one-second loop is two full passes and 0.5 of the third.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    Time::SetTimeScale(0.0f);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    // The time scale is set by a static call rather than on this world, so it is put back before
    // the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopRewinds) {
    source->Play();
    world.StepSeconds(0.3f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    world.StepSeconds(2.0f);
    EXPECT_EQ(backend->LastPeak(), 0.0f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-3f);
    // Playback resumes at 0.3 and reaches 0.8 of the one-second clip. Had the two paused seconds
    // counted, it would have ended.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAndEndOnTheirOwn) {
    source->PlayOneShot(Tone(0.5f, 0.25f), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    world.Step();
    // The one-shot's level 0.25 times its volume 0.5 gives 0.125. Play then adds the main clip's
    // 0.5, for 0.625 from two voices.
    EXPECT_NEAR(backend->LastPeak(), 0.125f, 1e-4f);
    source->Play();
    world.Step();
    EXPECT_NEAR(backend->LastPeak(), 0.625f, 1e-4f);
    EXPECT_EQ(backend->LastVoiceCount(), 2);
    // The half-second one-shot is over by now while the one-second main clip still sounds, which
    // leaves one voice.
    world.StepSeconds(0.5f);
    EXPECT_EQ(backend->LastVoiceCount(), 1);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, GlobalVolumeAndPauseGovernEverySource) {
    source->Loop = true;
    source->Play();
    struct Case {
        float volume;
        float peak;
    };
    // The peak is 0.5 times the volume, and a volume of 2 counts as 1. That last case also leaves
    // the sound audible for the pause check that follows.
    for (const Case c : {Case{1.0f, 0.5f}, Case{0.5f, 0.25f}, Case{0.0f, 0.0f}, Case{2.0f, 0.5f}}) {
        AudioListener::SetVolume(c.volume);
        world.Step();
        EXPECT_NEAR(backend->LastPeak(), c.peak, 1e-5f) << "volume " << c.volume;
    }
    const float at = source->Time();
    AudioListener::SetPaused(true);
    world.StepSeconds(0.3f);
    EXPECT_EQ(backend->LastPeak(), 0.0f);
    // Pausing the listener holds the source's place as well as silencing it.
    EXPECT_FLOAT_EQ(source->Time(), at);
    AudioListener::SetPaused(false);
    world.Step();
    EXPECT_GT(backend->LastPeak(), 0.0f);
}

TEST_F(AudioSourceTest, PositionedSoundFadesWithDistanceFromTheListener) {
    world.CreateObject("Ear")->AddComponent<AudioListener>();
    source->Loop = true;
    source->SpatialBlend = 1.0f;
    source->MinDistance = 2.0f;
    source->Play();
    struct Case {
        float distance;
        float peak;
    };
    // Within MinDistance the sound keeps its full 0.5; beyond it the level falls as MinDistance /
    // distance. At 4 that is 0.5 * 2 / 4 = 0.25, at 8 it is 0.125.
    for (const Case c : {Case{1.0f, 0.5f}, Case{4.0f, 0.25f}, Case{8.0f, 0.125f}}) {
        source->GetTransform()->SetPosition({0.0f, 0.0f, c.distance});
        world.Step();
        EXPECT_NEAR(backend->LastPeak(), c.peak, 1e-4f) << c.distance;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingFollowTheComponent) {
    GameObject* object = world.CreateObject("Ambience");
    // The object is switched off while the source is added, so the clip is already set when
    // activation starts playback.
    object->SetActive(false);
    auto* ambience = object->AddComponent<AudioSource>();
    ambience->Clip = Tone();
    object->SetActive(true);
    EXPECT_TRUE(ambience->IsPlaying());
    ambience->SetEnabled(false);
    EXPECT_FALSE(ambience->IsPlaying());
    ambience->Play();
    EXPECT_FALSE(ambience->IsPlaying());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "disabled source"));
}

TEST_F(AudioSourceTest, SoundHookPlaysItsClipWhenTheStateIsEntered) {
    // Hook types are looked up while a controller is parsed, so the registration has to come
    // before Load.
    RegisterAudioComponents(Registry::Instance());
    world.GetEngine().AddModule(std::make_unique<AnimationSystem>());
    GameObject* rifle = world.CreateObject("Rifle");
    auto* sound = rifle->AddComponent<AudioSource>();
    auto* animator = rifle->AddComponent<Animator>();
    animator->Controller = AnimatorController::Load("content/animators/rifle.json");
    world.Step();
    EXPECT_FALSE(sound->IsPlaying());
    animator->Play("GrenadeThrow");
    // Play alone does not run enter hooks; the animator runs them when it next advances.
    world.Step();
    // ASSERT stops the test here if there is no clip, because the next line dereferences it.
    ASSERT_TRUE(sound->Clip);
    EXPECT_EQ(sound->Clip->Id(), "clip:grenade_throw");
    EXPECT_TRUE(sound->IsPlaying());
}

// Where nobody listens nothing is mixed, but sounds still start and end on game time.
TEST(UnheardAudioTest, SoundsEndWhenTheyWouldHaveEndedHeard) {
    // Runs the same fixed script on the given system and returns the playing flag and time after
    // each frame, so that two runs can be compared frame by frame.
    auto playing = [](std::unique_ptr<AudioSystem> system, bool heard) {
        TestWorld world{1234, 0.05f};
        EXPECT_FALSE(AudioSystem::Hearing()) << "no audio system yet";
        world.GetEngine().AddModule(std::move(system));
        EXPECT_EQ(AudioSystem::Hearing(), heard);
        auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->Clip = Tone();
        source->Pitch = 2.0f;
        source->Play();
        source->PlayOneShot(Tone(0.8f));
        std::vector<std::pair<bool, float>> seen;
        for (int frame = 0; frame < 20; ++frame) {
            // Paused for frames 4 to 6, while sounds are under way, so the comparison covers a
            // pause as well as the ending.
            if (frame == 4) AudioListener::SetPaused(true);
            if (frame == 7) AudioListener::SetPaused(false);
            world.Step();
            seen.emplace_back(source->IsPlaying(), source->Time());
        }
        // All sounds must be over within the 20 frames, or the comparison would miss how they end.
        EXPECT_FALSE(seen.back().first);
        return seen;
    };
    // The times are compared exactly, so both systems have to advance a source in the same way,
    // not just nearly.
    EXPECT_EQ(playing(AudioSystem::CreateUnheard(), false), playing(AudioSystem::CreateNull(), true));
}

TEST(AudioClipTest, GeneratorsMakeAudibleDeterministicSounds) {
    const auto names = AudioClip::GeneratorNames();
    EXPECT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        const auto clip = AudioClip::Synthesize(name);
        EXPECT_EQ(clip->Id(), "clip:" + name);
        EXPECT_GT(clip->Length(), 0.02f) << name;
        // Timed before its samples exist; they must fill exactly that time.
        EXPECT_EQ(static_cast<size_t>(clip->SampleCount()), clip->Samples().size()) << name;
        float peak = 0.0f;
        for (const float sample : clip->Samples()) peak = std::max(peak, std::abs(sample));
        // The lower bound rules out a clip that is close to silent, and the upper bound one that
        // exceeds full scale.
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        // Made a second time, now with the "clip:" prefix: the name works either way and the
        // samples must be identical.
        EXPECT_EQ(AudioClip::Synthesize("clip:" + name)->Samples(), clip->Samples()) << name;
    }
    EXPECT_NE(AudioClip::Synthesize("rifle_shot")->Samples(),
              AudioClip::Synthesize("pistol_shot")->Samples());
    EXPECT_THROW(AudioClip::Synthesize("kazoo"), ContentError);
}

}  // namespace
}  // namespace engine
