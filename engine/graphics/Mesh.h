#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Vector.h"

namespace engine {

// Triangles as indexed vertices with normals and texture coordinates; clockwise front faces
// seen from outside (left-handed). Built by code, never loaded from files.
class Mesh final : public Asset {
public:
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> Uvs;
    std::vector<uint32_t> Indices;

    explicit Mesh(std::string id) : Asset(std::move(id)) {}

    // "cube", "sphere", "sphere_small" (fewer facets), "capsule", "cylinder", "plane" or "quad" (also with
    // the "mesh:" prefix), unit-sized as primitives usually are: cube 1, sphere diameter 1, capsule and
    // cylinder 2 high, plane 10 x 10 facing up, quad 1 x 1 facing -Z. Throws ContentError otherwise.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);
    // Flat-shaded mesh from a list of corners, three per triangle.
    static std::shared_ptr<const Mesh> FromTriangles(std::string id, const std::vector<Vector3>& corners);

    int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

private:
    void AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
    void AddQuad(Vector3 corner, Vector3 right, Vector3 up);
    void AddLathe(float radius, float bottom, float top, int rings, int segments, bool hemispheres);

    static std::shared_ptr<const Mesh> Cube();
    static std::shared_ptr<const Mesh> Sphere();
    static std::shared_ptr<const Mesh> SmallSphere();
    static std::shared_ptr<const Mesh> Capsule();
    static std::shared_ptr<const Mesh> Cylinder();
    static std::shared_ptr<const Mesh> Plane();
    static std::shared_ptr<const Mesh> Quad();
};

}  // namespace engine
