#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// 64-bit FNV-1a: a small, stable hash for check sums and fingerprints (not for security).
inline constexpr uint64_t FNV1A_START = 14695981039346656037ull;

inline uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = FNV1A_START) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace engine
