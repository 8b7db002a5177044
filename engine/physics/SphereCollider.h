#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale takes the largest axis.
class SphereCollider final : public Collider {
public:
    float Radius = 0.5f;

    // Outlined by the box around the sphere, which is what an obstacle needs to be.
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;
    ShapeKey Key() const override;
};

}  // namespace engine
