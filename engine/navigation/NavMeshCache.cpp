/*
 * Stores each mesh in a file named by a hash of its build input, and looks it up by the same hash.
 * Keep writes a header, the whole input and the mesh; Find reads them back and returns the mesh
 * only if every check agrees. Any mismatch counts as not found, so the caller simply builds again.
 */
#include "engine/navigation/NavMeshCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Fnv1a.h"

namespace engine {

namespace {

constexpr char MAGIC[8] = {'N', 'A', 'V', 'M', 'E', 'S', 'H', '1'};
// The magic and three 8-byte numbers (input size, mesh size, checksum) make 32 bytes. With an
// input of 100 bytes and a mesh of 50, the file has 182.
constexpr size_t HEADER = sizeof(MAGIC) + 3 * sizeof(uint64_t);

// Names the files and checks what is read back against what was written.
uint64_t Hash(std::span<const unsigned char> bytes, uint64_t hash = FNV1A_START) {
    return Fnv1a(bytes.data(), bytes.size(), hash);
}

// The input's hash seeds the mesh's, so one number covers both parts.
uint64_t Checksum(std::span<const unsigned char> input, std::span<const unsigned char> mesh) {
    return Hash(mesh, Hash(input));
}

// Written in the machine's own byte order, which Take expects in turn.
void Put(std::vector<unsigned char>& out, uint64_t value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(value));
}

uint64_t Take(const unsigned char* at) {
    uint64_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path NavMeshCache::FileFor(std::span<const unsigned char> input) const {
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(Hash(input)));
    return _folder / name;
}

std::optional<std::vector<unsigned char>> NavMeshCache::Find(std::span<const unsigned char> input) const {
    std::ifstream file(FileFor(input), std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<unsigned char> kept((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (kept.size() < HEADER || std::memcmp(kept.data(), MAGIC, sizeof(MAGIC)) != 0) return std::nullopt;
    const uint64_t inputSize = Take(kept.data() + sizeof(MAGIC));
    const uint64_t meshSize = Take(kept.data() + sizeof(MAGIC) + 8);
    const uint64_t checksum = Take(kept.data() + sizeof(MAGIC) + 16);
    // The input size has to match before the comparison below, which reads as many bytes from
    // input as were kept. An empty mesh is refused because empty data stands for a failed build.
    if (inputSize != input.size() || kept.size() - HEADER - inputSize != meshSize || meshSize == 0)
        return std::nullopt;
    const std::span<const unsigned char> keptInput(kept.data() + HEADER, inputSize);
    const std::span<const unsigned char> mesh(kept.data() + HEADER + inputSize, meshSize);
    // Two inputs can share a 64-bit hash and so a file name; comparing the bytes tells them apart.
    if (!std::equal(keptInput.begin(), keptInput.end(), input.begin()) ||
        Checksum(keptInput, mesh) != checksum)
        return std::nullopt;
    return std::vector<unsigned char>(mesh.begin(), mesh.end());
}

void NavMeshCache::Keep(std::span<const unsigned char> input, std::span<const unsigned char> mesh) const {
    std::vector<unsigned char> out(MAGIC, MAGIC + sizeof(MAGIC));
    Put(out, input.size());
    Put(out, mesh.size());
    Put(out, Checksum(input, mesh));
    out.insert(out.end(), input.begin(), input.end());
    out.insert(out.end(), mesh.begin(), mesh.end());
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    const std::filesystem::path target = FileFor(input);
    // Written aside and renamed into place, so a run reading at the same time sees all or nothing.
    std::filesystem::path aside = target;
    // The process id keeps two runs that store the same input from writing to one file. Staying in
    // the same folder lets the rename replace the target in one step.
    aside += "." + std::to_string(::getpid()) + ".part";
    {
        // The block closes the stream before the rename.
        std::ofstream file(aside, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!file) {
            file.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, target, error);
    if (error) std::filesystem::remove(aside, error);
}

}  // namespace engine
