#pragma once

#include "engine/core/Vector.h"
#include "engine/navigation/NavMeshHit.h"

namespace engine {

// Questions about the current engine's navigation mesh.
class NavMesh {
public:
    // The nearest point on the mesh within `maxDistance` of the point; `hit` is false when there
    // is none or no mesh is built.
    static NavMeshHit SamplePosition(const Vector3& point, float maxDistance);
};

}  // namespace engine
