/*
 * Checks how many particles a ParticleSystem holds, how long they live and how they move, by
 * stepping a small world in fixed 0.02 s frames and reading the particles back. The fixture seeds
 * the shared random generator and attaches a system with a 0.5 s lifetime; a test then sets its
 * fields, starts it with Emit or Play and steps the world. Seeding has to come before emission for
 * the results to repeat. The last test builds its own worlds to compare a drawn run with an
 * undrawn one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Reseeds the shared generator on each call, so two systems made with the same seed in one
    // test start from the same random sequence.
    ParticleSystem* Make(uint64_t seed = 7) {
        Random::Shared().Seed(seed);
        auto* particles = world.CreateObject("Muzzle")->AddComponent<ParticleSystem>();
        particles->StartLifetime = 0.5f;
        return particles;
    }

    TestWorld world{1234, 0.02f};
};

TEST_F(ParticleSystemTest, EmitCountsAreCappedByTheMaximum) {
    ParticleSystem* sparks = Make();
    sparks->MaxParticles = 10;
    sparks->Emit(1);
    EXPECT_EQ(sparks->ParticleCount(), 1);
    EXPECT_TRUE(sparks->IsPlaying());  // particles in flight count as playing
    EXPECT_FALSE(sparks->IsEmitting());
    sparks->Emit(6);
    EXPECT_EQ(sparks->ParticleCount(), 7);
    // 7 + 6 would be 13; the system fills up to 10 and drops the other three.
    sparks->Emit(6);
    EXPECT_EQ(sparks->ParticleCount(), 10);
    // 26 frames of 0.02 s, one more than the 0.5 s lifetime needs, which leaves room for rounding
    // in the summed time.
    world.StepSeconds(0.52f);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(ParticleSystemTest, CycleEmitsItsBurstAndRateThenRunsOut) {
    ParticleSystem* smoke = Make();
    smoke->Duration = 1.0f;
    // The lifetime is twice the cycle, so no particle dies before the counts below: 5 from the
    // burst plus 50 per second for 1 s gives 55.
    smoke->StartLifetime = 2.0f;
    smoke->EmissionRate = 50.0f;
    smoke->Burst = 5;
    smoke->Play();
    EXPECT_EQ(smoke->ParticleCount(), 5);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(smoke->IsEmitting());
    EXPECT_NEAR(smoke->ParticleCount(), 55, 1);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(smoke->ParticleCount(), 55, 1);
    // 3.1 s have now passed. The last particles were born at about 1 s and live for 2 s, so they
    // are gone.
    world.StepSeconds(1.6f);
    EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstUntilStopped) {
    ParticleSystem* fire = Make();
    fire->Looping = true;
    fire->Duration = 0.2f;
    fire->StartLifetime = 10.0f;
    fire->Burst = 3;
    fire->Play();
    world.StepSeconds(1.0f);
    // One burst at Play and one at each of the five 0.2 s wraps within the second: 6 bursts of 3.
    // The 10 s lifetime keeps them all alive.
    EXPECT_EQ(fire->ParticleCount(), 3 * 6);
    // Stop ends the emission but leaves live particles alone, so the count stays at 18 until Clear
    // removes them.
    fire->Stop();
    world.StepSeconds(1.0f);
    EXPECT_EQ(fire->ParticleCount(), 3 * 6);
    fire->Clear();
    EXPECT_FALSE(fire->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyInTheConeUnderGravityAndRepeatWithTheSeed) {
    auto run = [this](uint64_t seed) {
        ParticleSystem* sparks = Make(seed);
        sparks->ConeAngle = 20.0f;
        sparks->StartSpeed = 10.0f;
        sparks->GravityModifier = 1.0f;
        sparks->Emit(20);
        // Ten frames make 0.2 s, so t² is the 0.04 used in the cone check.
        world.Step(10);
        std::vector<Vector3> positions;
        for (const Particle& p : sparks->Particles()) positions.push_back(p.Position);
        return positions;
    };
    const auto first = run(3);
    for (const Vector3& p : first) {
        EXPECT_GT(p.z, 0.0f);
        // Adding back the fall of ½·g·t², about 0.196, undoes gravity, so the sideways distance
        // can be held against the cone's slope.
        EXPECT_LT(glm::length(glm::vec2(p.x, p.y + 0.5f * 9.81f * 0.04f)), p.z * 0.37f);  // tan 20° ≈ 0.364
        EXPECT_LT(p.y, p.z * 0.37f);
    }
    // The positions are compared exactly, without a tolerance: the same seed and the same steps
    // must give the same floats.
    EXPECT_EQ(run(3), first);
    EXPECT_NE(run(4), first);
}

// Fire that cools from yellow to red as it grows, and smoke that slows in the air: halfway through
// its life a particle is halfway between its start and end colour and size, and drag has taken
// its share of the speed.
TEST_F(ParticleSystemTest, ColourSizeAndSpeedChangeOverTheLifetime) {
    ParticleSystem* fire = Make();
    fire->StartLifetime = 1.0f;
    // Fading is off, so the alpha checked below comes from the two colours alone: halfway from 1.0
    // to 0.5 is 0.75.
    fire->FadeOut = false;
    fire->ColourOverLifetime = true;
    fire->StartColour = Color(1.0f, 0.9f, 0.3f, 1.0f);
    fire->EndColour = Color(0.6f, 0.1f, 0.0f, 0.5f);
    fire->StartSize = 1.0f;
    fire->EndSizeScale = 3.0f;
    fire->StartSpeed = 10.0f;
    fire->Drag = 2.0f;
    fire->Emit(1);
    world.StepSeconds(0.5f);
    const Particle& p = fire->Particles().front();
    EXPECT_NEAR(p.Colour.x, 0.8f, 0.02f);
    EXPECT_NEAR(p.Colour.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.Colour.w, 0.75f, 0.02f);
    EXPECT_NEAR(p.Size, 2.0f, 0.05f);
    // Drag decays the speed exponentially: 2 per second over 0.5 s leaves 10·e⁻¹, about 3.68.
    EXPECT_NEAR(glm::length(p.Velocity), 10.0f * std::exp(-1.0f), 0.1f);
}

TEST_F(ParticleSystemTest, VariedParticlesStayWithinTheirSpreadAndTheBall) {
    ParticleSystem* smoke = Make();
    smoke->StartLifetime = 4.0f;
    smoke->StartSpeed = 0.0f;
    smoke->StartSize = 2.0f;
    smoke->SizeVariation = 0.25f;
    smoke->LifetimeVariation = 0.5f;
    smoke->SpawnRadius = 1.5f;
    // The world isn't stepped after this, so the loop sees the particles as they were spawned.
    // Lifetimes span 4 ± 50 %, or 2 to 6, and sizes 2 ± 25 %, or 1.5 to 2.5.
    smoke->Emit(200);
    float smallest = 10.0f;
    float largest = 0.0f;
    for (const Particle& p : smoke->Particles()) {
        smallest = std::min(smallest, p.Size);
        largest = std::max(largest, p.Size);
        EXPECT_GE(p.Lifetime, 2.0f);
        EXPECT_LE(p.Lifetime, 6.0f);
        EXPECT_LE(glm::length(p.Position), 1.5f + 1e-4f);
    }
    EXPECT_GE(smallest, 1.5f);
    EXPECT_LE(largest, 2.5f);
    EXPECT_LT(smallest, 1.6f) << "the sizes spread over the range";
    EXPECT_GT(largest, 2.4f);
}

// Headless runs skip the particles' flight but not their lives: with lifetimes drawn apart, a
// looping burst and a rate, the same seed gives the same count every frame, drawn or not.
TEST(ParticleSystemUndrawnTest, ParticlesLiveAndDieAsWhenDrawn) {
    auto counts = [](bool drawing) {
        TestWorld world{1234, 0.02f};
        world.GetEngine().SetDrawing(drawing);
        // Seeded after the world is built, so both runs begin to emit from the same point of the
        // random sequence.
        Random::Shared().Seed(11);
        auto* smoke = world.CreateObject("Smoke")->AddComponent<ParticleSystem>();
        smoke->Looping = true;
        smoke->Duration = 0.3f;
        smoke->Burst = 4;
        smoke->EmissionRate = 30.0f;
        smoke->StartLifetime = 0.5f;
        smoke->LifetimeVariation = 0.6f;
        smoke->MaxParticles = 12;
        smoke->StartSpeed = 3.0f;
        smoke->Play();
        std::vector<int> seen;
        bool flew = false;
        for (int frame = 0; frame < 120; ++frame) {
            // 40 frames, or 0.8 s, remain after the stop. That is the longest possible life, 0.5 s
            // plus 60 %, so the last count has to be 0.
            if (frame == 80) smoke->Stop();
            world.Step(1);
            seen.push_back(smoke->ParticleCount());
            // Particles start at the origin here, so a distance above zero means that the flight
            // was simulated.
            for (const Particle& p : smoke->Particles()) flew = flew || glm::length(p.Position) > 0.0f;
        }
        return std::pair(seen, flew);
    };
    const auto [drawn, drawnFlew] = counts(true);
    const auto [undrawn, undrawnFlew] = counts(false);
    EXPECT_EQ(undrawn, drawn);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 12), drawn.end()) << "the cap is reached";
    EXPECT_EQ(drawn.back(), 0);
    EXPECT_TRUE(drawnFlew);
    EXPECT_FALSE(undrawnFlew);
}

}  // namespace
}  // namespace engine
