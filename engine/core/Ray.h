#pragma once

#include "engine/core/Vector.h"

namespace engine {

// A half-line from an origin along a unit direction, shared by camera picking and physics casts.
struct Ray {
    Vector3 Origin{0.0f};
    Vector3 Direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace engine
