/*
 * Turns lists of vertices and indices into a Bullet triangle mesh, and can append the same
 * triangles to a world-space list. The built shape reads from private copies kept in this object,
 * which therefore have to outlive it. The key sums up the lists cheaply, so that a change can be
 * noticed without comparing them whole.
 */
#include "engine/physics/MeshCollider.h"

#include <cstdint>
#include <stdexcept>

#include "engine/physics/BulletMath.h"

namespace engine {

// Defined here because the header only forward-declares the triangle array, which the unique_ptr
// must be able to destroy.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::AppendTriangles(std::vector<Vector3>& worldVertices,
                                   std::vector<int>& worldIndices) const {
    // Taken before anything is appended: with 8 vertices already in the list, index 2 becomes 10.
    const int first = static_cast<int>(worldVertices.size());
    const Matrix4 toWorld = ShapeToWorld();
    for (const Vector3& vertex : Vertices) worldVertices.push_back(Vector3(toWorld * Vector4(vertex, 1.0f)));
    for (int index : Indices) worldIndices.push_back(first + index);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) {
    if (Indices.size() % 3 != 0 || Indices.empty()) {
        throw std::invalid_argument("MeshCollider on '" + GetName() +
                                    "' needs whole triangles (3 indices each)");
    }
    // Bullet follows indices without checking them, so all are tested before any stored data is
    // replaced.
    for (int index : Indices) {
        if (index < 0 || index >= static_cast<int>(Vertices.size())) {
            throw std::invalid_argument("MeshCollider on '" + GetName() + "' has an index past its vertices");
        }
    }
    _scaledVertices.clear();
    for (const Vector3& vertex : Vertices) _scaledVertices.push_back(vertex * scale);
    // The mesh part below stores bare pointers, so it gets copies that later edits of the public
    // lists cannot move or free.
    _builtIndices = Indices;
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
    // The shape does not own its triangle array, so the member keeps it alive.
    _triangles = std::move(triangles);
    return shape;
}

Collider::ShapeKey MeshCollider::Key() const {
    // Cheap stand-ins for the lists' contents: assigning new lists changes them.
    const float first =
        Vertices.empty() ? 0.0f : Vertices.front().x + Vertices.front().y + Vertices.front().z;
    const float last = Vertices.empty() ? 0.0f : Vertices.back().x + Vertices.back().y + Vertices.back().z;
    // The address is cut to 24 bits because a float holds whole numbers exactly only up to 2^24.
    return {Center.x,
            Center.y,
            Center.z,
            static_cast<float>(Vertices.size()),
            static_cast<float>(Indices.size()),
            first,
            last,
            static_cast<float>(reinterpret_cast<uintptr_t>(Vertices.data()) & 0xFFFFFF)};
}

}  // namespace engine
