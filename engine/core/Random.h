#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

// Seedable pseudo-random source. The same seed gives the same values on every platform and
// compiler, so matches and replays can be reproduced: values are derived from the generator's raw
// bits here rather than through the standard library's distributions, whose output varies.
// Not thread-safe; give each thread its own instance.
class Random {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x5EED'0000'0001ull;

    explicit Random(uint64_t seed = DEFAULT_SEED) { Restart(seed); }

    // Restarts the sequence.
    void Seed(uint64_t seed);
    // The next 64 raw bits; every other value is built from these.
    uint64_t NextBits();

    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float between min and max, both included; the bounds may be given in either order.
    float Range(float min, float max);
    // Float in [0, 1], both included.
    float Value();
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    // Uniformly distributed orientation.
    Quaternion Rotation();

    // The process-wide instance used by game code; reseed it to reproduce a run.
    static Random& Shared();
    // The stream of what only shows (sparks, drifting numbers): drawing from it leaves the match's
    // own sequence alone. Reseeding the shared instance restarts this one too.
    static Random& Presentation();

private:
    static constexpr uint64_t PRESENTATION_SALT = 0x9E3779B97F4A7C15ull;

    void Restart(uint64_t seed);
    // Uniform in [-1, 1], from exact integer arithmetic and one division.
    float SignedUnit();

    std::array<uint64_t, 4> _state{};
};

}  // namespace engine
