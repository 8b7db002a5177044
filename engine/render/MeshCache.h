#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GpuMesh.h"

namespace engine {

// Meshes uploaded on first draw and kept while their asset lives. Level meshes built from
// collider triangles come and go with their scenes. Primitives are uploaded once per kind and
// stay, however many copies of them code makes, so that they draw together. A mesh asset is looked
// up by its address, each pass of each frame, so what it draws with is remembered under it.
class MeshCache {
public:
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the uploads of meshes nobody holds any more.
    void ForgetUnused();
    int Count() const;

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> Mesh;
        // Its own upload, or none when it draws with a shared primitive's.
        std::unique_ptr<GpuMesh> Own;
        const GpuMesh* Gpu = nullptr;
    };

    const GpuMesh* SharedPrimitive(const Mesh& mesh);

    std::unordered_map<const Mesh*, Entry> _meshes;
    std::unordered_map<std::string, std::unique_ptr<GpuMesh>> _primitives;
};

}  // namespace engine
