#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// What every target needs once: content types registered, the repository's content folder for
// the files an input may name, and a log that drops its lines (a fuzzer runs millions of inputs).
void SetUpOnce();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
