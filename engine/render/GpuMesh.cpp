/*
 * Uploads a mesh under two vertex arrays: one with interleaved position, normal and texture
 * coordinate, and one with merged corner positions only. The constructor fills both and enables
 * the same per-instance slots on each, but the instance pointers are set only by the two Bind
 * methods. One of those must therefore run before each instanced draw that reads a different
 * buffer or starting record. Both arrays hold the same number of indices in the same triangle
 * order, so one index count serves either draw.
 */
#include "engine/render/GpuMesh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_access.hpp>
#include <map>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/render/LightSetup.h"

namespace engine {
namespace {

constexpr GLuint POSITION_SLOT = 0;
constexpr GLuint NORMAL_SLOT = 1;
constexpr GLuint UV_SLOT = 2;
// Takes slots 3, 4 and 5, because an attribute slot holds at most four floats; that is why the
// colour starts at 6.
constexpr GLuint MODEL_SLOT = 3;  // three rows
constexpr GLuint COLOUR_SLOT = 6;
constexpr GLuint SURFACE_SLOT = 7;
// Three for position, three for normal and two for texture coordinate. The insert order and the
// byte offsets in the constructor must change along with it.
constexpr GLsizei VERTEX_FLOATS = 8;

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// With 3 bits an index reaches 7, so at most 8 lights can be named, and 8 lists of 3 bits fill
// exactly 24 bits. Raising either constant alone breaks one of the two conditions.
static_assert(LightSetup::MAX_POINT_LIGHTS <= 1 << MeshInstance::LIGHT_INDEX_BITS &&
                  LightSetup::MAX_POINT_LIGHTS * MeshInstance::LIGHT_INDEX_BITS <= 24,
              "a light list must fit a float's whole numbers");

// Points the bound vertex array's instance inputs at `firstInstance` of `instanceBuffer`.
void PointAtInstances(GLuint instanceBuffer, size_t firstInstance) {
    // glVertexAttribPointer records whichever buffer is bound at the time of the call, so this
    // must come first. The mesh's own attributes keep the buffer they recorded earlier.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Moving the pointers stands in for a base instance in the draw call: with 80-byte records,
    // starting at record 10 gives a base of 800 bytes.
    const size_t base = firstInstance * sizeof(MeshInstance);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint row = 0; row < 3; ++row) {
        glVertexAttribPointer(MODEL_SLOT + row, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + row * sizeof(Vector4)));
    }
    glVertexAttribPointer(COLOUR_SLOT, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, Colour)));
    glVertexAttribPointer(SURFACE_SLOT, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, Surface)));
}

// Whether `mesh` is the unit box primitive, whose faces' normals and texture coordinates follow
// from the corners alone.
bool IsUnitBox(const Mesh& mesh) {
    // Fetched once and kept. The comparison is exact and depends on order, so a box with moved,
    // rescaled or reordered vertices does not count and keeps its own normals and coordinates.
    static const std::shared_ptr<const Mesh> BOX = Mesh::Primitive("cube");
    return mesh.Vertices == BOX->Vertices && mesh.Normals == BOX->Normals && mesh.Uvs == BOX->Uvs &&
           mesh.Indices == BOX->Indices;
}

}  // namespace

MeshInstance::MeshInstance(const Matrix4& model) {
    // glm stores matrices by column, so each row has to be gathered. The bottom row is dropped,
    // which loses nothing only for affine matrices.
    for (int row = 0; row < 3; ++row) Rows[row] = glm::row(model, row);
}

// The fourth surface component starts at 0 and holds the light list, which SetLightList fills in
// separately.
MeshInstance::MeshInstance(const Matrix4& model, const Color& colour, const Vector3& surface)
    : MeshInstance(model) {
    Colour = colour;
    Surface = Vector4(surface, 0.0f);
}

GpuMesh::GpuMesh(const Mesh& mesh)
    : _indexCount(static_cast<GLsizei>(mesh.Indices.size())),
      _vertexCount(mesh.Vertices.size()),
      _faceted(IsUnitBox(mesh)) {
    std::vector<float> vertices;
    vertices.reserve(mesh.Vertices.size() * VERTEX_FLOATS);
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        // Normal and coordinate lists may be shorter than the vertex list; the gaps get an upward
        // normal and zero coordinates, so every vertex still fills all eight floats.
        const Vector3 n = i < mesh.Normals.size() ? mesh.Normals[i] : VECTOR_UP;
        const Vector2 uv = i < mesh.Uvs.size() ? mesh.Uvs[i] : Vector2(0.0f);
        vertices.insert(vertices.end(), {mesh.Vertices[i].x, mesh.Vertices[i].y, mesh.Vertices[i].z, n.x, n.y,
                                         n.z, uv.x, uv.y});
    }
    _low = mesh.BoundsMin();
    _high = mesh.BoundsMax();
    _centre = (_low + _high) * 0.5f;
    // Half the box's diagonal, so the sphere encloses the whole box: a box of side 1 gives about
    // 0.866.
    _radius = glm::length(_high - _low) * 0.5f;

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = VERTEX_FLOATS * sizeof(float);
    glEnableVertexAttribArray(POSITION_SLOT);
    glVertexAttribPointer(POSITION_SLOT, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glEnableVertexAttribArray(NORMAL_SLOT);
    glVertexAttribPointer(NORMAL_SLOT, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
    glEnableVertexAttribArray(UV_SLOT);
    glVertexAttribPointer(UV_SLOT, 2, GL_FLOAT, GL_FALSE, stride, Offset(6 * sizeof(float)));
    glGenBuffers(1, &_indexBuffer);
    // The element buffer binding belongs to the bound vertex array, so this must happen while
    // _vertexArray is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
                 mesh.Indices.data(), GL_STATIC_DRAW);
    // A divisor of 1 advances these inputs once per instance instead of once per vertex. The
    // setting stays with the vertex array, so binding later only has to move the pointers.
    for (GLuint slot = MODEL_SLOT; slot <= SURFACE_SLOT; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
    UploadShape(mesh);
}

// Merges vertices that share a position and rewrites the indices to match, keeping their count and
// order. Normals and coordinates are ignored, which is what lets a box's three vertices at one
// corner become one.
void GpuMesh::UploadShape(const Mesh& mesh) {
    // Corners keyed by their exact coordinates: only copies of one corner meet.
    std::map<std::array<float, 3>, uint32_t> corners;
    std::vector<Vector3> positions;
    std::vector<uint32_t> remap(mesh.Vertices.size());
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const Vector3& v = mesh.Vertices[i];
        // The size before the push is the index the new corner will get. If vertices 0 and 5
        // coincide, the second try_emplace adds nothing and returns the first entry, so remap[5]
        // equals remap[0].
        const auto [at, added] =
            corners.try_emplace({v.x, v.y, v.z}, static_cast<uint32_t>(positions.size()));
        if (added) positions.push_back(v);
        remap[i] = at->second;
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.Indices.size());
    // Relies on every mesh index being below the vertex count, since remap has one entry per
    // vertex.
    for (const uint32_t index : mesh.Indices) indices.push_back(remap[index]);
    _cornerCount = positions.size();

    glGenVertexArrays(1, &_shapeArray);
    glBindVertexArray(_shapeArray);
    glGenBuffers(1, &_shapeBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _shapeBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vector3)),
                 positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(POSITION_SLOT);
    glVertexAttribPointer(POSITION_SLOT, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), Offset(0));
    glGenBuffers(1, &_shapeIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _shapeIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (GLuint slot = MODEL_SLOT; slot <= SURFACE_SLOT; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
}

// Needs the GL context that made these objects to be current.
GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &_shapeIndexBuffer);
    glDeleteBuffers(1, &_shapeBuffer);
    glDeleteVertexArrays(1, &_shapeArray);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

// Leaves the vertex array bound for the draw that follows.
void GpuMesh::BindWithInstances(GLuint instanceBuffer, size_t firstInstance) const {
    glBindVertexArray(_vertexArray);
    PointAtInstances(instanceBuffer, firstInstance);
}

// The normal and texture coordinate slots are not enabled in this array, so a shader drawn with it
// must not expect per-vertex values there.
void GpuMesh::BindShapeWithInstances(GLuint instanceBuffer, size_t firstInstance) const {
    glBindVertexArray(_shapeArray);
    PointAtInstances(instanceBuffer, firstInstance);
}

}  // namespace engine
