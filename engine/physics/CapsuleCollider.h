#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule: a cylinder with hemispherical ends, `height` long in total (ends included) along
// the local axis `direction` (0 = X, 1 = Y, 2 = Z).
class CapsuleCollider final : public Collider {
public:
    float Radius = 0.5f;
    float Height = 2.0f;
    int Direction = 1;

    // Outlined by the box around the capsule, which is what an obstacle needs to be.
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;
    ShapeKey Key() const override;

private:
    int Axis() const;
    // Size of the box around the capsule in its local frame.
    Vector3 BoxSize() const;
};

}  // namespace engine
