#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ParticleBlend { Alpha, Additive };

struct Particle {
    Vector3 Position{0.0f};
    Vector3 Velocity{0.0f};
    Color Colour{1.0f};
    float Size = 0.1f;
    float Age = 0.0f;
    float Lifetime = 1.0f;
};

// A simple effect: particles leave the object's position in a cone around its forward axis,
// fly under gravity and fade out over their lifetime; the renderer draws them as camera-facing
// quads. Simulated on the CPU in world space with its own random source, seeded from the shared
// one when the component wakes, so a seeded run repeats exactly.
class ParticleSystem : public Behaviour {
public:
    // Seconds one cycle of emission lasts.
    float Duration = 1.0f;
    bool Looping = false;
    bool PlayOnAwake = false;
    float StartLifetime = 0.5f;
    float StartSpeed = 5.0f;
    float StartSize = 0.1f;
    Color StartColour{1.0f, 1.0f, 1.0f, 1.0f};
    // Particles per second while playing, and how many leave at once when Play starts a cycle.
    float EmissionRate = 0.0f;
    int Burst = 0;
    int MaxParticles = 1000;
    // Half-angle of the emission cone in degrees; 0 sends everything straight forward.
    float ConeAngle = 25.0f;
    // Multiplies the world's gravity (9.81 m/s² down).
    float GravityModifier = 0.0f;
    bool FadeOut = true;
    ParticleBlend Blend = ParticleBlend::Alpha;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Play();
    // Ends emission; particles in flight live out their lifetime.
    void Stop();
    void Clear();
    // Sends out `count` particles now, playing or not (capped by MaxParticles).
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    std::span<const Particle> Particles() const { return _particles; }
    // Moves the simulation on; called every frame with the scaled frame time.
    void Simulate(float deltaTime);

private:
    Vector3 EmitDirection();
    // Reserves what the settings can keep alive, so emitting never grows the list mid-effect.
    void MakeRoom();

    std::vector<Particle> _particles;
    Random _random;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _pendingEmission = 0.0f;
};

}  // namespace engine
