/*
 * Chains one running FNV-1a hash through the sorted relative paths, sizes and contents of a
 * folder's files, so neither location nor directory order affects the result.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Fnv1a.h"

namespace fs = std::filesystem;

std::string HashContentFolder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    uint64_t hash = engine::FNV1A_START;
    for (const std::string& file : files) {
        std::ifstream in(folder / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The extra byte is the name's terminating zero. With the size hashed next, it marks where
        // name and contents end, so bytes cannot shift between them unnoticed.
        hash = engine::Fnv1a(file.data(), file.size() + 1, hash);
        const uint64_t size = bytes.size();
        hash = engine::Fnv1a(&size, sizeof(size), hash);
        hash = engine::Fnv1a(bytes.data(), bytes.size(), hash);
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
