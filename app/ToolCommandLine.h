#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The command line every tool shares: CLI11 options with their defaults in the usage, the
// --content folder, and one way to fail (one line "tool: message" on stderr and a non-zero exit).
class ToolCommandLine {
public:
    ToolCommandLine(std::string tool, const std::string& description);

    CLI::App& Options() { return _app; }
    const std::string& Tool() const { return _tool; }

    // Adds --content DIR; without it the repository's content is looked for (see ContentFolder).
    void AddContentOption();
    // Parses the arguments. Returns an exit code when the program is to stop: 0 after --help,
    // 2 after a bad argument or a --content folder without a project file (one line naming
    // it); nothing when the tool goes on.
    std::optional<int> Parse(int argc, const char* const* argv);

    // The content folder given with --content, or found from the working directory, the source
    // folder the tool was built from, or the executable's place in a build folder. Throws
    // ToolError when there is none.
    std::filesystem::path ContentFolder() const;

    // Writes "tool: message" to stderr and returns the failure exit code 1.
    int Fail(std::string_view message) const;

private:
    CLI::App _app;
    std::string _tool;
    std::string _content;
    std::filesystem::path _executable;
};
