#pragma once

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    // Follow Physics::QueriesHitTriggers (on by default).
    UseGlobal,
    Ignore,
    Collide,
};

}  // namespace engine
