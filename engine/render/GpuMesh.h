#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

class Mesh;

// One per-instance record of an instanced draw: where the mesh stands, how its normals turn, and
// its material, so that one draw covers a mesh in every material.
struct MeshInstance {
    Matrix4 Model{1.0f};
    glm::mat3 NormalMatrix{1.0f};
    Color Colour{1.0f};
    // Lit (1) or not (0), metres per world-mapped texture repeat (0 for the mesh's own
    // coordinates), and the pattern's layer.
    Vector3 Surface{1.0f, 0.0f, 0.0f};
    // The point lights that reach it: indices into the frame's lights, four bits each, slot 0 lowest.
    uint32_t Lights = 0;
};

// A mesh uploaded for drawing: interleaved position, normal and texture coordinate, indices, and
// a bounding box and sphere in the mesh's own space for culling.
class GpuMesh {
public:
    explicit GpuMesh(const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Binds the mesh and points its instance attributes at `firstInstance` of the bound
    // GL_ARRAY_BUFFER of MeshInstance records.
    void BindWithInstances(GLuint instanceBuffer, size_t firstInstance) const;
    GLsizei IndexCount() const { return _indexCount; }
    size_t VertexCount() const { return _vertexCount; }
    Vector3 BoundsCentre() const { return _centre; }
    float BoundsRadius() const { return _radius; }
    Vector3 BoundsLow() const { return _low; }
    Vector3 BoundsHigh() const { return _high; }

private:
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLsizei _indexCount = 0;
    size_t _vertexCount = 0;
    Vector3 _low{0.0f};
    Vector3 _high{0.0f};
    Vector3 _centre{0.0f};
    float _radius = 0.0f;
};

}  // namespace engine
