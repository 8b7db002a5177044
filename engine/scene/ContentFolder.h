#pragma once

#include <filesystem>
#include <string>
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
    // The file's bytes, and their parsing; both throw as Read does.
    static std::string ReadText(std::string_view path);
    static Json Parse(std::string_view path, std::string_view text);
    // Writes a scene or template in the canonical layout (CanonicalJson), through a temporary
    // file beside it that replaces it only once complete, so a failed write never leaves half a
    // file. Throws ContentError naming the file when it cannot be written.
    static void Write(std::string_view path, const Json& content);
    // Writes `text` to `file` in the same all-or-nothing way.
    static void WriteText(const std::filesystem::path& file, std::string_view text);
    // The file as it appears in error lines.
    static std::string Describe(std::string_view path);

private:
    static std::filesystem::path _path;
};

}  // namespace engine
