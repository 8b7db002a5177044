#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 Size{1.0f};

    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    // Appends a box of the given size, centred on the frame's origin, transformed by the matrix.
    static void AppendBox(const Matrix4& toWorld, const Vector3& size, std::vector<Vector3>& vertices,
                          std::vector<int>& indices);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;
    ShapeKey Key() const override;
};

}  // namespace engine
