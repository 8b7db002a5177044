#include "engine/physics/MeshCollider.h"

#include <cstdint>
#include <stdexcept>

#include "engine/physics/BulletMath.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::AppendTriangles(std::vector<Vector3>& worldVertices,
                                   std::vector<int>& worldIndices) const {
    const int first = static_cast<int>(worldVertices.size());
    const Matrix4 toWorld = ShapeToWorld();
    for (const Vector3& vertex : vertices) worldVertices.push_back(Vector3(toWorld * Vector4(vertex, 1.0f)));
    for (int index : indices) worldIndices.push_back(first + index);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) {
    if (indices.size() % 3 != 0 || indices.empty()) {
        throw std::invalid_argument("MeshCollider on '" + GetName() +
                                    "' needs whole triangles (3 indices each)");
    }
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(vertices.size())) {
            throw std::invalid_argument("MeshCollider on '" + GetName() + "' has an index past its vertices");
        }
    }
    _scaledVertices.clear();
    for (const Vector3& vertex : vertices) _scaledVertices.push_back(vertex * scale);
    _builtIndices = indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(_builtIndices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_builtIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(_scaledVertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_scaledVertices.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto triangles = std::make_unique<btTriangleIndexVertexArray>();
    triangles->addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    _triangles = std::move(triangles);
    return shape;
}

Collider::ShapeKey MeshCollider::Key() const {
    // Cheap stand-ins for the lists' contents: assigning new lists changes them.
    const float first =
        vertices.empty() ? 0.0f : vertices.front().x + vertices.front().y + vertices.front().z;
    const float last = vertices.empty() ? 0.0f : vertices.back().x + vertices.back().y + vertices.back().z;
    return {center.x,
            center.y,
            center.z,
            static_cast<float>(vertices.size()),
            static_cast<float>(indices.size()),
            first,
            last,
            static_cast<float>(reinterpret_cast<uintptr_t>(vertices.data()) & 0xFFFFFF)};
}

}  // namespace engine
