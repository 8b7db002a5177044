#pragma once

#include <filesystem>

namespace engine {

// The folder where the game keeps its stored data (player data, analytics queue). Defaults to the
// user's data folder for this application; a --data-dir option or a test sets another.
class DataFolder {
public:
    static const std::filesystem::path& Path();
    // Creates the folder if needed.
    static void Set(const std::filesystem::path& folder);

private:
    static std::filesystem::path _path;
};

}  // namespace engine
