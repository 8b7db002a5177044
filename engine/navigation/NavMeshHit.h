#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The result of finding the navigation mesh near a point.
struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

}  // namespace engine
