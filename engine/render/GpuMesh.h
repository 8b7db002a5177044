#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

class Mesh;

// One per-instance record of an instanced draw: where the mesh stands and its material, so that
// one draw covers a mesh in every material. Kept to five vertex inputs: the software rasteriser
// fetches every input of every vertex on the game's thread.
struct MeshInstance {
    // The model matrix's upper three rows; a placement's bottom row is always 0 0 0 1. Normals are
    // turned in the vertex shader from these.
    std::array<Vector4, 3> Rows{Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f),
                                Vector4(0.0f, 0.0f, 1.0f, 0.0f)};
    Color Colour{1.0f};
    // Lit (1) or not (0), metres per world-mapped texture repeat (0 for the mesh's own
    // coordinates), the pattern's layer, and the point lights that reach it (see LightList).
    Vector4 Surface{1.0f, 0.0f, 0.0f, 0.0f};

    static constexpr int LIGHT_INDEX_BITS = 3;

    explicit MeshInstance(const Matrix4& model);
    MeshInstance(const Matrix4& model, const Color& colour, const Vector3& surface);
    // Indices into the frame's point lights, LIGHT_INDEX_BITS each with slot 0 lowest: a whole
    // number below 2^24, which a float holds exactly.
    uint32_t LightList() const { return static_cast<uint32_t>(Surface.w); }
    void SetLightList(uint32_t list) { Surface.w = static_cast<float>(list); }
};

// A mesh uploaded for drawing: interleaved position, normal and texture coordinate, indices, and
// a bounding box and sphere in the mesh's own space for culling. It also keeps its positions with
// corners shared between faces (a box's 24 vertices are 8 corners): depth needs nothing else, and
// the unit box draws its look from them too (Faceted), its faces' normals and texture coordinates
// found per pixel, since the software rasteriser's cost on the game thread follows the vertices.
class GpuMesh {
public:
    explicit GpuMesh(const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Binds the mesh and points its instance attributes at `firstInstance` of the bound
    // GL_ARRAY_BUFFER of MeshInstance records.
    void BindWithInstances(GLuint instanceBuffer, size_t firstInstance) const;
    // The same with the shared corners for positions only.
    void BindShapeWithInstances(GLuint instanceBuffer, size_t firstInstance) const;
    // Whether this is the unit box, which may be drawn from its corners alone.
    bool Faceted() const { return _faceted; }
    GLsizei IndexCount() const { return _indexCount; }
    size_t VertexCount() const { return _vertexCount; }
    size_t CornerCount() const { return _cornerCount; }
    Vector3 BoundsCentre() const { return _centre; }
    float BoundsRadius() const { return _radius; }
    Vector3 BoundsLow() const { return _low; }
    Vector3 BoundsHigh() const { return _high; }

private:
    void UploadShape(const Mesh& mesh);

    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _shapeArray = 0;
    GLuint _shapeBuffer = 0;
    GLuint _shapeIndexBuffer = 0;
    GLsizei _indexCount = 0;
    size_t _vertexCount = 0;
    size_t _cornerCount = 0;
    bool _faceted = false;
    Vector3 _low{0.0f};
    Vector3 _high{0.0f};
    Vector3 _centre{0.0f};
    float _radius = 0.0f;
};

}  // namespace engine
