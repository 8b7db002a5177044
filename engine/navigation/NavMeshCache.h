#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Navigation meshes built before, kept as files in a folder and found again by everything the
// build reads (the level's triangles, the settings, the builder's version). A kept mesh is only
// used when that input is the same byte for byte and its data reads back intact, so a mesh from
// the cache is the mesh a build would make.
class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return _folder; }

    // The mesh data kept for this input, or nothing (never kept, another input, damaged).
    std::optional<std::vector<unsigned char>> Find(std::span<const unsigned char> input) const;
    // Keeps the mesh data for this input. A failure to write only costs the next run a build.
    void Keep(std::span<const unsigned char> input, std::span<const unsigned char> mesh) const;

private:
    std::filesystem::path FileFor(std::span<const unsigned char> input) const;

    std::filesystem::path _folder;
};

}  // namespace engine
