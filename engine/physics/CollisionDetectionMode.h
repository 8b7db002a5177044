#pragma once

namespace engine {

// How a rigid body finds contacts. Discrete tests positions at the start of each step only, so a
// body that moves further than its own thickness in one step can pass through thin geometry; the
// continuous modes sweep the body along its motion and stop it at the first surface it meets.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative,
};

}  // namespace engine
