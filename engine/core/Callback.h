/*
 * Gives each callback its own bit, so a component type's whole set fits in one 32-bit integer.
 * Sets are built with the | operator and queried with Has.
 */
#pragma once

#include <cstdint>

namespace engine {

// The engine's callbacks. A component type carries the set it overrides, so dispatch skips
// every component that would do nothing.
enum class Callback : uint32_t {
    Awake = 1u << 0,
    OnEnable = 1u << 1,
    Start = 1u << 2,
    FixedUpdate = 1u << 3,
    Update = 1u << 4,
    LateUpdate = 1u << 5,
    OnDisable = 1u << 6,
    OnDestroy = 1u << 7,
    OnCollisionEnter = 1u << 8,
    OnCollisionStay = 1u << 9,
    OnCollisionExit = 1u << 10,
    OnTriggerEnter = 1u << 11,
    OnTriggerStay = 1u << 12,
    OnTriggerExit = 1u << 13,
    OnApplicationPause = 1u << 14,
    OnApplicationQuit = 1u << 15,
};

using CallbackSet = uint32_t;

inline constexpr CallbackSet operator|(Callback a, Callback b) {
    return static_cast<CallbackSet>(a) | static_cast<CallbackSet>(b);
}
// For the set Awake | Start, which is 5, testing Start (4) gives true and testing OnEnable (2)
// gives false.
inline constexpr bool Has(CallbackSet set, Callback callback) {
    return (set & static_cast<CallbackSet>(callback)) != 0;
}

// The first | yields a plain integer, and a scoped enum does not convert to one by itself, so the
// third callback needs the cast. The result is 256 + 512 + 1024 = 1792.
inline constexpr CallbackSet COLLISION_CALLBACKS = Callback::OnCollisionEnter | Callback::OnCollisionStay |
                                                   static_cast<CallbackSet>(Callback::OnCollisionExit);
inline constexpr CallbackSet TRIGGER_CALLBACKS =
    Callback::OnTriggerEnter | Callback::OnTriggerStay | static_cast<CallbackSet>(Callback::OnTriggerExit);

const char* CallbackName(Callback callback);

}  // namespace engine
