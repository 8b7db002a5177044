#include "engine/render/MeshCache.h"

#include "engine/graphics/Mesh.h"

namespace engine {

const GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = _meshes[mesh.get()];
    // A new mesh may live where a freed one was.
    if (!entry.gpu || entry.mesh.expired()) {
        entry.mesh = mesh;
        entry.gpu = std::make_unique<GpuMesh>(*mesh);
    }
    return *entry.gpu;
}

void MeshCache::ForgetUnused() {
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.mesh.expired(); });
}

}  // namespace engine
