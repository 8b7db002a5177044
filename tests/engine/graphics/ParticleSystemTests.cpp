#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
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
    sparks->Emit(6);
    EXPECT_EQ(sparks->ParticleCount(), 10);
    world.StepSeconds(0.52f);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(ParticleSystemTest, CycleEmitsItsBurstAndRateThenRunsOut) {
    ParticleSystem* smoke = Make();
    smoke->Duration = 1.0f;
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
    EXPECT_EQ(fire->ParticleCount(), 3 * 6);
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
        world.Step(10);
        std::vector<Vector3> positions;
        for (const Particle& p : sparks->Particles()) positions.push_back(p.Position);
        return positions;
    };
    const auto first = run(3);
    for (const Vector3& p : first) {
        EXPECT_GT(p.z, 0.0f);
        EXPECT_LT(glm::length(glm::vec2(p.x, p.y + 0.5f * 9.81f * 0.04f)), p.z * 0.37f);  // tan 20° ≈ 0.364
        EXPECT_LT(p.y, p.z * 0.37f);
    }
    EXPECT_EQ(run(3), first);
    EXPECT_NE(run(4), first);
}

}  // namespace
}  // namespace engine
