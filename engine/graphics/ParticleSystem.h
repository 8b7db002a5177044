#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ParticleBlend { Alpha, Additive };
// Round soft glow (flames, flashes, sparks) or a ragged puff (smoke, dust, mist).
enum class ParticleShape { Glow, Puff };

struct Particle {
    Vector3 Position{0.0f};
    Vector3 Velocity{0.0f};
    Color Colour{1.0f};
    float Size = 0.1f;
    float Age = 0.0f;
    float Lifetime = 1.0f;
    // Size when it was born, and its turn about the view axis in radians.
    float BirthSize = 0.1f;
    float Spin = 0.0f;
};

// A simple effect: particles leave the object's position (or a ball around it) in a cone around
// its forward axis, fly under gravity and air drag, change colour and size and fade out over their
// lifetime; the renderer draws them as camera-facing quads, or as streaks along their flight. Simulated on
// the CPU in world space with its own random source, seeded from the shared one when the component wakes, so
// a seeded run repeats exactly.
class ParticleSystem : public Behaviour {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    // Its particle list goes to the next system made.
    ~ParticleSystem() override;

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
    ParticleShape Shape = ParticleShape::Glow;
    // With ColourOverLifetime the colour runs from StartColour to EndColour (alpha included,
    // on top of FadeOut).
    bool ColourOverLifetime = false;
    Color EndColour{1.0f, 1.0f, 1.0f, 1.0f};
    // Size at the end of life as a multiple of the size at birth (smoke grows, sparks shrink).
    float EndSizeScale = 1.0f;
    // Each particle's size, speed and lifetime drawn up to this fraction either side of the start value.
    float SizeVariation = 0.0f;
    float SpeedVariation = 0.0f;
    float LifetimeVariation = 0.0f;
    // Share of the speed lost per second to the air (billowing fire and smoke slow down).
    float Drag = 0.0f;
    // Particles are born anywhere in a ball of this radius around the object.
    float SpawnRadius = 0.0f;
    // Drawn as a streak as long as the distance flown in this many seconds; 0 draws a round quad.
    float Stretch = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { EnabledList<ParticleSystem>::Remove(this); }
    void OnDestroy() override { EnabledList<ParticleSystem>::Remove(this); }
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
    // The same where nothing draws: particles only grow old, so they live, die and leave room
    // exactly as when drawn, and their flight, colour and size stay as they were born.
    void Age(float deltaTime);

private:
    Vector3 EmitDirection();
    float Varied(float value, float variation);
    // Reserves what the settings can keep alive, so emitting never grows the list mid-effect.
    void MakeRoom();
    void EndLivesAndEmit(float deltaTime);

    std::vector<Particle> _particles;
    Random _random;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _pendingEmission = 0.0f;
};

}  // namespace engine
