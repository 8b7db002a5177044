#pragma once

namespace engine {

// How AddForce and AddTorque read their vector.
enum class ForceMode {
    // Newtons, spread over the next simulation step: the change scales with the step and the mass.
    Force,
    // Units per second squared over the next step; mass is ignored.
    Acceleration,
    // Newton-seconds, applied at once: the change scales with the mass only.
    Impulse,
    // Units per second added at once; mass is ignored.
    VelocityChange,
};

}  // namespace engine
