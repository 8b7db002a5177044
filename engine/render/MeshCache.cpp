/*
 * Finds what a mesh draws with on the GPU, uploading it the first time it is asked for. Get
 * remembers the answer under the mesh's address, pointing either at the entry's own upload or at
 * one shared between matching copies of a primitive. A weak pointer beside it tells whether the
 * mesh remembered there is still alive.
 */
#include "engine/render/MeshCache.h"

#include <algorithm>

#include "engine/graphics/Mesh.h"

namespace engine {

namespace {

bool IsPrimitiveId(const std::string& id) {
    return id == "mesh:cube" || id == "mesh:sphere" || id == "mesh:sphere_small" || id == "mesh:capsule" ||
           id == "mesh:cylinder" || id == "mesh:plane" || id == "mesh:quad";
}

}  // namespace

const GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = _meshes[mesh.get()];
    // A new mesh may live where a freed one was.
    if (entry.Gpu && !entry.Mesh.expired()) return *entry.Gpu;
    entry.Mesh = mesh;
    entry.Gpu = SharedPrimitive(*mesh);
    // Replacing Own also frees the upload left by a dead mesh that had this address.
    entry.Own = entry.Gpu ? nullptr : std::make_unique<GpuMesh>(*mesh);
    if (entry.Own) entry.Gpu = entry.Own.get();
    return *entry.Gpu;
}

int MeshCache::Count() const {
    const auto owned = std::count_if(_meshes.begin(), _meshes.end(),
                                     [](const auto& entry) { return entry.second.Own != nullptr; });
    return static_cast<int>(owned + static_cast<std::ptrdiff_t>(_primitives.size()));
}

// A mesh named like a primitive and shaped like the first one seen under that name.
const GpuMesh* MeshCache::SharedPrimitive(const Mesh& mesh) {
    if (!IsPrimitiveId(mesh.Id())) return nullptr;
    auto& shared = _primitives[mesh.Id()];
    if (!shared) shared = std::make_unique<GpuMesh>(mesh);
    const bool same = shared->VertexCount() == mesh.Vertices.size() &&
                      shared->IndexCount() == static_cast<GLsizei>(mesh.Indices.size());
    return same ? shared.get() : nullptr;
}

// References from Get to an entry's own upload end here, so callers must ask Get again afterwards.
void MeshCache::ForgetUnused() {
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.Mesh.expired(); });
}

}  // namespace engine
