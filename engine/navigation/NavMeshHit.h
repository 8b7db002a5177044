#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The result of finding the navigation mesh near a point.
struct NavMeshHit {
    Vector3 Position{0.0f};
    float Distance = 0.0f;
    bool Hit = false;
};

}  // namespace engine
