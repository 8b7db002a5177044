/*
 * Plays sound through a real audio system and judges it by what ended up in the recorded file. The
 * two volume tests share RecordedPeak, while the last test asks for a device that does not exist
 * and expects a null backend that still tracks playback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/WaveRecording.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Plays a looping shot for a while on the recording device and returns the loudest sample.
float RecordedPeak(float globalVolume) {
    {
        // The enclosing block destroys the world before the file is read, so reading does not
        // start in the middle of a running world.
        TestWorld world;
        auto system = AudioSystem::CreateForDevice();
        EXPECT_STREQ(system->Backend().Name(), "OpenAL") << world.Logs().Dump(LogLevel::Warning);
        world.GetEngine().AddModule(std::move(system));
        world.CreateObject("Ear")->AddComponent<AudioListener>();
        auto* source = world.CreateObject("Gun")->AddComponent<AudioSource>();
        source->Clip = AudioClip::Synthesize("rifle_shot");
        source->Loop = true;
        AudioListener::SetVolume(globalVolume);
        source->Play();
        // The writer records in real time, so let real time pass while frames run.
        for (int frame = 0; frame < 25; ++frame) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    const std::vector<float> samples = WaveRecording::Read();
    // An empty recording would also give a peak of 0 and pass the silence test. The 25 sleeps of
    // 16 ms take at least 400 ms, about 8,800 mono samples at 22050 Hz, so 2000 leaves room for a
    // slow start.
    EXPECT_GT(samples.size(), 2000u);
    float peak = 0.0f;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(SoundDeviceTest, RecordingIsSilentAtGlobalVolumeZero) {
    // Exact zero can be asked for because the configuration turns dither off; dither would add
    // faint noise to silence.
    EXPECT_EQ(RecordedPeak(0.0f), 0.0f);
}

TEST(SoundDeviceTest, RecordingCarriesTheSoundAtGlobalVolumeOne) {
    EXPECT_GT(RecordedPeak(1.0f), 0.1f);
}

TEST(SoundDeviceTest, MissingDeviceFallsBackToTrackingWithOneWarning) {
    TestWorld world;
    auto system = AudioSystem::CreateForDevice("No Such Device");
    EXPECT_STREQ(system->Backend().Name(), "null");
    world.GetEngine().AddModule(std::move(system));
    auto* source = world.CreateObject("Gun")->AddComponent<AudioSource>();
    source->Clip = AudioClip::Synthesize("rifle_shot");
    source->Play();
    world.Step(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "No Such Device"));
}

}  // namespace
}  // namespace engine
