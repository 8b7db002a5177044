#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GpuMesh;
class MeshRenderer;

// A mesh that throws the sun's shadow this frame: its renderer, uploaded mesh, world matrix and
// world bounding sphere.
struct ShadowCaster {
    const MeshRenderer* Renderer = nullptr;
    const GpuMesh* Mesh = nullptr;
    Matrix4 Model{1.0f};
    Vector3 Centre{0.0f};
    float Radius = 0.0f;
};

}  // namespace engine
