#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/GpuMesh.h"

namespace engine {

// Meshes uploaded on first draw and kept while their asset lives. Level meshes built from
// collider triangles come and go with their scenes; primitives stay.
class MeshCache {
public:
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the uploads of meshes nobody holds any more.
    void ForgetUnused();
    int Count() const { return static_cast<int>(_meshes.size()); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
    };

    std::unordered_map<const Mesh*, Entry> _meshes;
};

}  // namespace engine
