#pragma once

#include "engine/core/Vector.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 Center{0.0f};
    // Half the size along each axis.
    Vector3 Extents{0.0f};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
};

}  // namespace engine
