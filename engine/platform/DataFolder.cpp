#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {

std::filesystem::path DataFolder::_path;

const std::filesystem::path& DataFolder::Path() {
    if (_path.empty()) {
        char* preferred = SDL_GetPrefPath("Skirmish", "Skirmish");
        if (!preferred) throw std::runtime_error(std::string("no user data folder: ") + SDL_GetError());
        _path = preferred;
        SDL_free(preferred);
    }
    return _path;
}

void DataFolder::Set(const std::filesystem::path& folder) {
    // A folder that cannot be made is the stores' to report when they open it: they run in memory.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    _path = folder;
}

}  // namespace engine
