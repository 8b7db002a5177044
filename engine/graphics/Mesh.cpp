/*
 * Builds the primitive meshes and flat-shaded triangle meshes in code. Primitive picks a shape by
 * name; each shape makes a fresh mesh and fills it through AddQuad for flat faces or AddLathe for
 * round ones, and both append vertices through AddVertex. Triangles are wound so that the cross
 * product of the edges from the first corner to the second and third points out of the surface,
 * which is the clockwise front in left-handed space. Meshes are handed out as const once filled.
 */
#include "engine/graphics/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr int SEGMENTS = 24;
// Bands from pole to pole of a full sphere. The shapes below divide it by 2 and by 4, so it should
// stay a multiple of 4.
constexpr int RINGS = 12;

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    if (name.starts_with("mesh:")) name.remove_prefix(5);
    if (name == "cube") return Cube();
    if (name == "sphere") return Sphere();
    if (name == "sphere_small") return SmallSphere();
    if (name == "capsule") return Capsule();
    if (name == "cylinder") return Cylinder();
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    throw ContentError("no primitive mesh named '" + std::string(name) + "'");
}

std::shared_ptr<const Mesh> Mesh::FromTriangles(std::string id, const std::vector<Vector3>& corners) {
    if (corners.size() % 3 != 0) throw ContentError(id + ": the corner count is not a multiple of three");
    auto mesh = std::make_shared<Mesh>(std::move(id));
    for (size_t i = 0; i < corners.size(); i += 3) {
        // For corners (0,0,0), (0,1,0), (1,0,0) this is cross((0,1,0), (1,0,0)) = (0,0,-1).
        // Triangles share no vertices, so each keeps its own flat normal.
        const Vector3 normal =
            Math::Normalize(glm::cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]));
        mesh->AddVertex(corners[i], normal, {0.0f, 0.0f});
        mesh->AddVertex(corners[i + 1], normal, {1.0f, 0.0f});
        mesh->AddVertex(corners[i + 2], normal, {0.0f, 1.0f});
        // Three vertices are added per triangle to a mesh that started empty, so a corner's index
        // is also its vertex's index.
        const auto base = static_cast<uint32_t>(i);
        mesh->Indices.insert(mesh->Indices.end(), {base, base + 1, base + 2});
    }
    return mesh;
}

Vector3 Mesh::BoundsMin() const {
    // Starts at +infinity so that the first vertex replaces it; an empty mesh gives zero instead
    // of infinity.
    Vector3 low(Vertices.empty() ? 0.0f : Math::POSITIVE_INFINITY);
    for (const Vector3& v : Vertices) low = glm::min(low, v);
    return low;
}

Vector3 Mesh::BoundsMax() const {
    Vector3 high(Vertices.empty() ? 0.0f : -Math::POSITIVE_INFINITY);
    for (const Vector3& v : Vertices) high = glm::max(high, v);
    return high;
}

// The three lists must grow together, since one index addresses all of them.
void Mesh::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
    Vertices.push_back(position);
    Normals.push_back(normal);
    Uvs.push_back(uv);
}

// A square face from corner along right and up, front side towards cross(up, right).
void Mesh::AddQuad(Vector3 corner, Vector3 right, Vector3 up) {
    // Sides may have other lengths than 1 (the plane's are 10), so the cross product is
    // normalized.
    const Vector3 normal = Math::Normalize(glm::cross(up, right));
    const auto base = static_cast<uint32_t>(Vertices.size());
    AddVertex(corner, normal, {0.0f, 0.0f});
    AddVertex(corner + up, normal, {0.0f, 1.0f});
    AddVertex(corner + up + right, normal, {1.0f, 1.0f});
    AddVertex(corner + right, normal, {1.0f, 0.0f});
    Indices.insert(Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about Y: a straight side from bottom to top, closed by half-spheres
// (capsule, sphere) or by flat caps (cylinder).
void Mesh::AddLathe(float radius, float bottom, float top, int rings, int segments, bool hemispheres) {
    struct Profile {
        float Y, R, Ny, Nr, V;
    };
    std::vector<Profile> profile;
    if (hemispheres) {
        // The lower half runs from -90 to 0 degrees and the upper from 0 to 90, around centres at
        // bottom and top. Both include the equator row, and the band between those two rows is the
        // capsule's straight side; in a sphere the rows coincide and that band's triangles have no
        // area.
        for (int i = 0; i <= rings; ++i) {
            const float a = -Math::PI / 2 + Math::PI / 2 * static_cast<float>(i) / rings;
            profile.push_back(
                {bottom + radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a), 0});
        }
        for (int i = 0; i <= rings; ++i) {
            const float a = Math::PI / 2 * static_cast<float>(i) / rings;
            profile.push_back(
                {top + radius * std::sin(a), radius * std::cos(a), std::sin(a), std::cos(a), 0});
        }
    } else {
        profile = {{bottom, radius, 0, 1, 0}, {top, radius, 0, 1, 0}};
    }
    const float low = profile.front().Y;
    const float high = profile.back().Y;
    const auto base = static_cast<uint32_t>(Vertices.size());
    for (const Profile& p : profile) {
        // One column more than there are segments: the last repeats the first position with u 1
        // instead of 0, so the texture runs once around without folding back.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Math::PI * static_cast<float>(s) / segments;
            const Vector3 around(std::sin(a), 0.0f, std::cos(a));
            AddVertex(around * p.R + Vector3(0, p.Y, 0), Math::Normalize(around * p.Nr + Vector3(0, p.Ny, 0)),
                      {static_cast<float>(s) / segments, (p.Y - low) / (high - low)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b sit in the same column of neighbouring rows. With 24 segments a row is 25
            // vertices, so with base 0, a = 3 has b = 28.
            const uint32_t a = base + r * stride + s;
            const uint32_t b = a + stride;
            Indices.insert(Indices.end(), {a, b + 1, b, a, a + 1, b + 1});
        }
    }
    if (hemispheres) return;
    for (const float y : {bottom, top}) {
        const Vector3 normal(0.0f, y == top ? 1.0f : -1.0f, 0.0f);
        const auto centre = static_cast<uint32_t>(Vertices.size());
        AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Math::PI * static_cast<float>(s) / segments;
            AddVertex({radius * std::sin(a), y, radius * std::cos(a)}, normal,
                      {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = centre + 1 + s;
            // y is a copy of bottom or top, so the exact comparison holds. The caps face opposite
            // ways, so the bottom one needs its corners in reverse order to be seen from outside.
            if (y == top) {
                Indices.insert(Indices.end(), {centre, a, a + 1});
            } else {
                Indices.insert(Indices.end(), {centre, a + 1, a});
            }
        }
    }
}

// Faces share no vertices, so each corner exists three times with a different normal: 24 vertices
// and 12 triangles.
std::shared_ptr<const Mesh> Mesh::Cube() {
    auto mesh = std::make_shared<Mesh>("mesh:cube");
    const float h = 0.5f;
    mesh->AddQuad({-h, -h, -h}, {1, 0, 0}, {0, 1, 0});  // -Z
    mesh->AddQuad({h, -h, h}, {-1, 0, 0}, {0, 1, 0});   // +Z
    mesh->AddQuad({h, -h, -h}, {0, 0, 1}, {0, 1, 0});   // +X
    mesh->AddQuad({-h, -h, h}, {0, 0, -1}, {0, 1, 0});  // -X
    mesh->AddQuad({-h, h, -h}, {1, 0, 0}, {0, 0, 1});   // +Y
    mesh->AddQuad({-h, -h, h}, {1, 0, 0}, {0, 0, -1});  // -Y
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Sphere() {
    auto mesh = std::make_shared<Mesh>("mesh:sphere");
    mesh->AddLathe(0.5f, 0.0f, 0.0f, RINGS / 2, SEGMENTS, true);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::SmallSphere() {
    // A quarter of the facets, for parts a few centimetres across (heads, hands).
    auto mesh = std::make_shared<Mesh>("mesh:sphere_small");
    mesh->AddLathe(0.5f, 0.0f, 0.0f, RINGS / 4, SEGMENTS / 2, true);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Capsule() {
    auto mesh = std::make_shared<Mesh>("mesh:capsule");
    // Centres at -0.5 and 0.5 plus a radius of 0.5 reach from -1 to 1.
    mesh->AddLathe(0.5f, -0.5f, 0.5f, RINGS / 2, SEGMENTS, true);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Cylinder() {
    auto mesh = std::make_shared<Mesh>("mesh:cylinder");
    mesh->AddLathe(0.5f, -1.0f, 1.0f, 1, SEGMENTS, false);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Plane() {
    auto mesh = std::make_shared<Mesh>("mesh:plane");
    // cross((0,0,10), (10,0,0)) = (0,100,0), so the plane faces up.
    mesh->AddQuad({-5, 0, -5}, {10, 0, 0}, {0, 0, 10});
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Quad() {
    auto mesh = std::make_shared<Mesh>("mesh:quad");
    mesh->AddQuad({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
    return mesh;
}

}  // namespace engine
