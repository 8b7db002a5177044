#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The generator is xoshiro256** seeded through splitmix64. Float values use 24 random bits, all a
// float mantissa can hold. Results avoid operations whose rounding could differ between machines:
// squared lengths are summed in double, where products of floats are exact (so fused multiply-add
// cannot change a rejection decision), and blends use explicit std::fma.

namespace {

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr int FLOAT_BITS = 24;
constexpr float FLOAT_STEPS = static_cast<float>((1u << FLOAT_BITS) - 1);

}  // namespace

void Random::Seed(uint64_t seed) {
    Restart(seed);
    if (this == &Shared()) Presentation().Restart(seed ^ PRESENTATION_SALT);
}

void Random::Restart(uint64_t seed) {
    for (uint64_t& word : _state) word = SplitMix64(seed);
}

uint64_t Random::NextBits() {
    uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Raw values below 2^64 mod span would make the low results slightly more likely.
    uint64_t biasedBelow = (0 - span) % span;
    for (;;) {
        uint64_t bits = NextBits();
        if (bits >= biasedBelow)
            return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
    }
}

float Random::Value() {
    return static_cast<float>(NextBits() >> (64 - FLOAT_BITS)) / FLOAT_STEPS;
}

float Random::Range(float min, float max) {
    float t = Value();
    // (1 - t) * min + t * max: exact at both ends and cannot overflow for finite bounds.
    float result = std::fma(t, max, std::fma(-t, min, min));
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::SignedUnit() {
    auto steps = static_cast<int32_t>(NextBits() >> (64 - FLOAT_BITS));
    return static_cast<float>(2 * steps - static_cast<int32_t>(FLOAT_STEPS)) / FLOAT_STEPS;
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        float x = SignedUnit();
        float y = SignedUnit();
        float z = SignedUnit();
        double lengthSquared = double(x) * x + double(y) * y + double(z) * z;
        if (lengthSquared <= 1.0) return {x, y, z};
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        float x = SignedUnit();
        float y = SignedUnit();
        if (double(x) * x + double(y) * y <= 1.0) return {x, y};
    }
}

Vector3 Random::OnUnitSphere() {
    // Points from the ball, pushed out to its surface; too-short ones have no reliable direction.
    for (;;) {
        float x = SignedUnit();
        float y = SignedUnit();
        float z = SignedUnit();
        double lengthSquared = double(x) * x + double(y) * y + double(z) * z;
        if (lengthSquared <= 1.0 && lengthSquared > 1e-6) {
            auto length = static_cast<float>(std::sqrt(lengthSquared));
            return {x / length, y / length, z / length};
        }
    }
}

Quaternion Random::Rotation() {
    // A point of the 4D unit ball, normalised, is uniform over orientations.
    for (;;) {
        float w = SignedUnit();
        float x = SignedUnit();
        float y = SignedUnit();
        float z = SignedUnit();
        double lengthSquared = double(w) * w + double(x) * x + double(y) * y + double(z) * z;
        if (lengthSquared <= 1.0 && lengthSquared > 1e-6) {
            auto length = static_cast<float>(std::sqrt(lengthSquared));
            return Quaternion(w / length, x / length, y / length, z / length);
        }
    }
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

Random& Random::Presentation() {
    static Random presentation(DEFAULT_SEED ^ PRESENTATION_SALT);
    return presentation;
}

}  // namespace engine
