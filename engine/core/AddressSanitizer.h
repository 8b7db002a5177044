#pragma once

// Whether this build runs under AddressSanitizer. Pools that keep freed blocks for reuse hand
// them out as plain heap blocks then, so the sanitizer sees each block's own life. gcc names the
// build with a macro; clang answers through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZED 1
#endif
#endif

namespace engine {

#if defined(ENGINE_ADDRESS_SANITIZED)
inline constexpr bool ADDRESS_SANITIZED = true;
#else
inline constexpr bool ADDRESS_SANITIZED = false;
#endif

}  // namespace engine
