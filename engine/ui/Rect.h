#pragma once

#include <algorithm>

#include "engine/core/Vector.h"

namespace engine {

// An axis-aligned rectangle by its lower-left and upper-right corners.
struct Rect {
    Vector2 Min{0.0f};
    Vector2 Max{0.0f};

    static Rect FromCorners(const Vector2& a, const Vector2& b) { return {glm::min(a, b), glm::max(a, b)}; }

    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    Vector2 Size() const { return Max - Min; }
    Vector2 Center() const { return (Min + Max) * 0.5f; }
    // Edges count as inside.
    bool Contains(const Vector2& point) const {
        return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y;
    }
};

}  // namespace engine
