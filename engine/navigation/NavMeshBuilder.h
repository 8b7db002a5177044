#pragma once

#include <DetourNavMesh.h>

#include <span>
#include <string>

#include "engine/core/Vector.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

// Voxelises world-space triangles with Recast and turns the walkable surface into a Detour
// navigation mesh (one tile). Normals (b - a) x (c - a) pointing up mark floors.
class NavMeshBuilder {
public:
    // The new mesh (owned by the caller, free with dtFreeNavMesh), or nullptr with the reason.
    static dtNavMesh* Build(std::span<const Vector3> vertices, std::span<const int> indices,
                            const NavMeshBuildSettings& settings, std::string& failure);
};

}  // namespace engine
