/*
 * Wraps CLI11 so that the tools parse, report and find their content folder alike. Options are
 * added first, then Parse runs, and ContentFolder is asked last, since it uses the --content value
 * and executable path that Parse stores. Bad arguments are reported by Parse with exit code 2, and
 * later failures go through Fail with 1.
 */
#include "app/ToolCommandLine.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/ToolInputs.h"

namespace fs = std::filesystem;

namespace {

// The running program's file; argv[0] when the system does not say.
fs::path ExecutableFile(const char* argv0) {
    std::error_code error;
    // On Linux this link names the program file itself, whereas argv[0] may be a bare name that is
    // then resolved against the working directory.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self;
    return fs::absolute(argv0 ? argv0 : "", error);
}

}  // namespace

ToolCommandLine::ToolCommandLine(std::string tool, const std::string& description)
    : _app(description, tool), _tool(std::move(tool)) {
    // CLI11 copies these defaults into options as they are added, so this has to come before the
    // first add_option for the usage to show default values.
    _app.option_defaults()->always_capture_default();
    _app.get_formatter()->column_width(34);
}

void ToolCommandLine::AddContentOption() {
    _app.add_option("--content", _content,
                    "Content folder holding project.json (default: ./content, else the repository's)");
}

std::optional<int> ToolCommandLine::Parse(int argc, const char* const* argv) {
    // Stored before parsing because ContentFolder later derives a candidate from it.
    _executable = ExecutableFile(argc > 0 ? argv[0] : nullptr);
    // CLI11 signals help and errors alike by exceptions derived from ParseError, so the two
    // special handlers must stand before the general one.
    try {
        _app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << _app.help();
        return 0;
    } catch (const CLI::RequiredError& error) {
        // An argument the tool does not know is the fault to name, even when a required one is
        // missing too: "--sceen x" should not read as "scene is required".
        const std::vector<std::string> extra = _app.remaining();
        std::cerr << _tool << ": "
                  << (extra.empty() ? std::string(error.what())
                                    : "The following argument was not expected: " + extra.front())
                  << " (see --help)\n";
        return 2;
    } catch (const CLI::ParseError& error) {
        std::cerr << _tool << ": " << error.what() << " (see --help)\n";
        return 2;
    }
    // Checked here once, which lets ContentFolder return a given folder without looking at it
    // again.
    if (!_content.empty() && !IsContentFolder(_content)) {
        std::cerr << _tool << ": --content " << _content
                  << ": not a content folder (no project.json in it)\n";
        return 2;
    }
    return std::nullopt;
}

fs::path ToolCommandLine::ContentFolder() const {
    if (!_content.empty()) return _content;
    // The order is the precedence: the working directory's content wins over the compiled-in
    // folder, and that over the one beside the build folder. For /repo/build/bin/tool, three
    // parent steps lead to /repo and so to /repo/content.
    std::vector<fs::path> candidates{"content"};
#ifdef PROJECT_CONTENT_DIR
    candidates.emplace_back(PROJECT_CONTENT_DIR);
#endif
    // build/bin/tool -> content beside the build folder.
    if (!_executable.empty())
        candidates.push_back(_executable.parent_path().parent_path().parent_path() / "content");
    for (const fs::path& candidate : candidates) {
        if (IsContentFolder(candidate)) return candidate;
    }
    throw ToolError("no content folder found from " + fs::current_path().string() +
                    "; run from the repository root or pass --content DIR");
}

int ToolCommandLine::Fail(std::string_view message) const {
    std::cerr << _tool << ": " << message << '\n';
    return 1;
}
