#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/navigation/NavMeshBuildSettings.h"

class dtNavMesh;

namespace engine {

// Voxelises world-space triangles with Recast and turns the walkable surface into a Detour
// navigation mesh (one tile). Normals (b - a) x (c - a) pointing up mark floors.
class NavMeshBuilder {
public:
    // The new mesh (owned by the caller, free with dtFreeNavMesh), or nullptr with the reason.
    static dtNavMesh* Build(std::span<const Vector3> vertices, std::span<const int> indices,
                            const NavMeshBuildSettings& settings, std::string& failure);
    // The mesh's data, or nothing with the reason.
    static std::vector<unsigned char> BuildData(std::span<const Vector3> vertices,
                                                std::span<const int> indices,
                                                const NavMeshBuildSettings& settings, std::string& failure);
    // A mesh on a copy of the data (free with dtFreeNavMesh), or nullptr when Detour refuses it.
    static dtNavMesh* FromData(std::span<const unsigned char> data);
    // Everything a build reads, as bytes: equal inputs build equal meshes.
    static std::vector<unsigned char> Input(std::span<const Vector3> vertices, std::span<const int> indices,
                                            const NavMeshBuildSettings& settings);
};

}  // namespace engine
