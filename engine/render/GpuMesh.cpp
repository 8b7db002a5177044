#include "engine/render/GpuMesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/Mesh.h"

namespace engine {
namespace {

constexpr GLuint POSITION_SLOT = 0;
constexpr GLuint NORMAL_SLOT = 1;
constexpr GLuint UV_SLOT = 2;
constexpr GLuint MODEL_SLOT = 3;          // four columns
constexpr GLuint NORMAL_MATRIX_SLOT = 7;  // three columns
constexpr GLuint COLOUR_SLOT = 10;
constexpr GLuint SURFACE_SLOT = 11;
constexpr GLuint LIGHTS_SLOT = 12;
constexpr GLsizei VERTEX_FLOATS = 8;

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(const Mesh& mesh)
    : _indexCount(static_cast<GLsizei>(mesh.Indices.size())), _vertexCount(mesh.Vertices.size()) {
    std::vector<float> vertices;
    vertices.reserve(mesh.Vertices.size() * VERTEX_FLOATS);
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const Vector3 n = i < mesh.Normals.size() ? mesh.Normals[i] : VECTOR_UP;
        const Vector2 uv = i < mesh.Uvs.size() ? mesh.Uvs[i] : Vector2(0.0f);
        vertices.insert(vertices.end(), {mesh.Vertices[i].x, mesh.Vertices[i].y, mesh.Vertices[i].z, n.x, n.y,
                                         n.z, uv.x, uv.y});
    }
    _low = mesh.BoundsMin();
    _high = mesh.BoundsMax();
    _centre = (_low + _high) * 0.5f;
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
                 mesh.Indices.data(), GL_STATIC_DRAW);
    for (GLuint slot = MODEL_SLOT; slot <= LIGHTS_SLOT; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void GpuMesh::BindWithInstances(GLuint instanceBuffer, size_t firstInstance) const {
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = firstInstance * sizeof(MeshInstance);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(MODEL_SLOT + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + column * sizeof(Vector4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(NORMAL_MATRIX_SLOT + column, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, NormalMatrix) + column * sizeof(Vector3)));
    }
    glVertexAttribPointer(COLOUR_SLOT, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, Colour)));
    glVertexAttribPointer(SURFACE_SLOT, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, Surface)));
    glVertexAttribIPointer(LIGHTS_SLOT, 1, GL_UNSIGNED_INT, stride,
                           Offset(base + offsetof(MeshInstance, Lights)));
}

}  // namespace engine
