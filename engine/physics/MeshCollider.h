#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

// A triangle mesh in the object's local space, three indices per triangle. Meshes are hollow
// surfaces: they are meant for static or kinematic level geometry, not for dynamic bodies.
class MeshCollider final : public Collider {
public:
    std::vector<Vector3> Vertices;
    std::vector<int> Indices;

    MeshCollider();
    ~MeshCollider() override;

    void AppendTriangles(std::vector<Vector3>& worldVertices, std::vector<int>& worldIndices) const override;

protected:
    // Throws std::invalid_argument when the index list is not whole triangles or points past the
    // vertices.
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;
    ShapeKey Key() const override;

private:
    // The scaled copy the built shape reads its triangles from.
    std::vector<Vector3> _scaledVertices;
    std::vector<int> _builtIndices;
    std::unique_ptr<btTriangleIndexVertexArray> _triangles;
};

}  // namespace engine
