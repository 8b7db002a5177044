#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A tool input that cannot be used; the message is one line naming the input.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the folder holds a project file.
bool IsContentFolder(const std::filesystem::path& folder);

// The content path ("scenes/arena.json") of a scene named the way the tools take it: a build
// index ("5"), a content path, a path from the working directory ("content/scenes/arena.json")
// or an absolute path, the last two inside the content folder. Throws ToolError naming the
// argument when no such scene file exists.
std::string ResolveScene(const std::string& argument, const std::filesystem::path& contentFolder,
                         const std::vector<std::string>& buildList);

// Makes sure the data folder exists (creating it if needed) and can be written to. Throws
// ToolError naming the folder otherwise.
void PrepareDataFolder(const std::filesystem::path& folder);

// CLI11 checks: a finite number above zero, and a whole number of zero or more.
std::string CheckFinitePositive(const std::string& text);
std::string CheckNonNegativeInteger(const std::string& text);
