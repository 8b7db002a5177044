/*
 * Emits particles, moves them and ends them. Play starts a run with a burst; Update then advances
 * the live particles, through Simulate when the engine is drawing or Age when it is not, and both
 * finish in EndLivesAndEmit, which removes the dead and sends out what the rate and the cycle owe.
 * New particles come from Emit, which stops at MaxParticles. Stop ends emission and leaves the
 * live ones to run out.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListShelf.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;

}  // namespace

void ParticleSystem::Awake() {
    // Its own stream, never the match's: sparks and smoke must not change how the fight goes.
    _random.Seed(Random::Presentation().NextBits());
    MakeRoom();
}

void ParticleSystem::MakeRoom() {
    // The most that can be alive at once: the bursts of the cycles a particle outlives and what
    // the rate sends out over a lifetime, plus a frame's rounding.
    const float lifetime = std::max(StartLifetime * (1.0f + Math::Clamp01(LifetimeVariation)), 1e-4f);
    // A looping run with lifetime 1 and Duration 0.4 counts ceil(2.5) + 1 = 4 bursts; with Burst
    // 10 and EmissionRate 20 that makes 10 * 4 + 20 + 2 = 62.
    const float cycles = Looping && Duration > 0.0f ? std::ceil(lifetime / Duration) + 1.0f : 1.0f;
    const float most =
        static_cast<float>(std::max(Burst, 0)) * cycles + std::max(EmissionRate, 0.0f) * lifetime + 2.0f;
    ListShelf<Particle>::Take(_particles, static_cast<size_t>(std::clamp(
                                              most, 0.0f, static_cast<float>(std::max(MaxParticles, 0)))));
}

ParticleSystem::~ParticleSystem() {
    ListShelf<Particle>::Give(_particles);
}

void ParticleSystem::OnEnable() {
    EnabledList<ParticleSystem>::Add(this);
    if (PlayOnAwake) Play();
}

void ParticleSystem::Update() {
    // Idle between bursts, as muzzle sparks mostly are: nothing to age or emit.
    if (!_emitting && _particles.empty()) return;
    const Engine* engine = Engine::CurrentOrNull();
    // Undrawn frames skip motion. Colour and size follow from age and catch up at the next
    // Simulate, while positions stay where they were.
    if (engine && !engine->Drawing()) {
        Age(Time::DeltaTime());
    } else {
        Simulate(Time::DeltaTime());
    }
}

void ParticleSystem::Play() {
    // Play during a run neither restarts the cycle nor adds a burst.
    if (_emitting) return;
    MakeRoom();
    _emitting = true;
    _cycleTime = 0.0f;
    _pendingEmission = 0.0f;
    Emit(Burst);
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

Vector3 ParticleSystem::EmitDirection() {
    const float spread = Math::Clamp(ConeAngle, 0.0f, 180.0f) * Math::DEG_TO_RAD;
    // Uniform over the cone's cap of the unit sphere.
    const float cosTheta = 1.0f - _random.Value() * (1.0f - std::cos(spread));
    // With a ConeAngle of 60 and a draw of 0.5, cosTheta is 0.75. The max keeps rounding from
    // putting a negative number under the root.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = _random.Range(0.0f, 2.0f * Math::PI);
    const Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    return GetTransform()->Rotation() * local;
}

float ParticleSystem::Varied(float value, float variation) {
    const float spread = Math::Clamp01(variation);
    if (spread <= 0.0f) return value;
    // A value of 4 with variation 0.25 lands between 3 and 5.
    return value * _random.Range(1.0f - spread, 1.0f + spread);
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, MaxParticles - ParticleCount());
    const Vector3 origin = GetTransform()->Position();
    for (int i = 0; i < std::min(count, room); ++i) {
        Particle particle;
        particle.Position = origin;
        if (SpawnRadius > 0.0f) particle.Position += _random.InsideUnitSphere() * SpawnRadius;
        particle.Velocity = EmitDirection() * Varied(StartSpeed, SpeedVariation);
        particle.Colour = StartColour;
        particle.BirthSize = Varied(StartSize, SizeVariation);
        particle.Size = particle.BirthSize;
        particle.Spin = Shape == ParticleShape::Puff ? _random.Range(0.0f, 2.0f * Math::PI) : 0.0f;
        // Simulate divides by the lifetime, so it is kept above zero.
        particle.Lifetime = std::max(Varied(StartLifetime, LifetimeVariation), 1e-4f);
        _particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    const Vector3 gravity(0.0f, -GRAVITY * GravityModifier, 0.0f);
    // Exponential, so two half steps of drag slow a particle as much as one whole step.
    const float kept = Drag > 0.0f ? std::exp(-Drag * deltaTime) : 1.0f;
    for (Particle& particle : _particles) {
        particle.Age += deltaTime;
        particle.Velocity = (particle.Velocity + gravity * deltaTime) * kept;
        particle.Position += particle.Velocity * deltaTime;
        const float life = Math::Clamp01(particle.Age / particle.Lifetime);
        particle.Colour = ColourOverLifetime ? StartColour + (EndColour - StartColour) * life : StartColour;
        // Colour was just set afresh, so the fade does not build up from frame to frame.
        if (FadeOut) particle.Colour.w *= 1.0f - life;
        particle.Size = particle.BirthSize * (1.0f + (EndSizeScale - 1.0f) * life);
    }
    EndLivesAndEmit(deltaTime);
}

void ParticleSystem::Age(float deltaTime) {
    for (Particle& particle : _particles) particle.Age += deltaTime;
    EndLivesAndEmit(deltaTime);
}

void ParticleSystem::EndLivesAndEmit(float deltaTime) {
    // Goes first, so the dead free their places before Emit works out its room.
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    if (!_emitting) return;
    _cycleTime += deltaTime;
    // Frame times summed in floats fall just short of round durations.
    const bool cycleDone = _cycleTime >= Duration - 1e-4f;
    if (cycleDone && !Looping) {
        // The cycle's last stretch still emits up to its end.
        deltaTime -= _cycleTime - Duration;
        _emitting = false;
    }
    // The fraction is carried over: at 30 a second and steps of 0.02 s, 0.6 is due, then 1.2,
    // which emits one and keeps 0.2.
    _pendingEmission += EmissionRate * std::max(deltaTime, 0.0f);
    const int due = static_cast<int>(_pendingEmission);
    _pendingEmission -= static_cast<float>(due);
    Emit(due);
    if (Looping && cycleDone) {
        // Time past the end counts towards the next cycle: 1.03 with Duration 1 leaves 0.03. The
        // max covers a cycle that the tolerance ended slightly early.
        _cycleTime = std::max(0.0f, _cycleTime - Duration);
        Emit(Burst);
    }
}

}  // namespace engine
