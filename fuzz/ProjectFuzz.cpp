// The project settings file, read from a file as the game reads it.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ProjectSettings.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    // One folder for the whole run, removed when the run ends.
    struct Folder {
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("fuzz-project-" + std::to_string(::getpid()));
    };
    static const Folder scratch;
    const std::filesystem::path& folder = scratch.path;
    std::ofstream(folder / "project.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::filesystem::path content = engine::ContentFolder::Path();
    engine::ContentFolder::Set(folder);
    engine::ProjectSettings settings;
    engine::ProjectLoader::Load(settings, "project.json");
    engine::ContentFolder::Set(content);
    return 0;
}
