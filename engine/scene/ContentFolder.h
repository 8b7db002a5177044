#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// The folder holding project.json, scenes, templates and resources. Content files name each
// other by paths relative to it ("templates/bullet.json"). Defaults to "content" in the working
// directory; tools and tests point it elsewhere.
class ContentFolder {
public:
    static const std::filesystem::path& Path() { return _path; }
    static void Set(const std::filesystem::path& folder) { _path = folder; }

    // The file a content path names. Throws ContentError for absolute paths and paths that climb
    // out of the folder, so that no file outside the content can be read through content.
    static std::filesystem::path Resolve(std::string_view path);
    // Reads and parses a JSON file; throws ContentError naming the file when it is missing or not
    // valid JSON.
    static Json Read(std::string_view path);
    // The file as it appears in error lines.
    static std::string Describe(std::string_view path);

private:
    static std::filesystem::path _path;
};

}  // namespace engine
