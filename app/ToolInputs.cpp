/*
 * Checks and resolves what users type for the tools: scenes, data folders and numbers.
 * ResolveScene turns an index, content path or file path into one scene name, and it and
 * PrepareDataFolder throw ToolError with a message for the user. The Check functions instead
 * return the complaint as text, empty when the value is good, which is the form CLI11 validators
 * take. File system queries mostly use error codes, so a missing path is an answer and not an
 * exception.
 */
#include "app/ToolInputs.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string SceneByIndex(const std::string& argument, const std::vector<std::string>& buildList) {
    size_t index = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    // Digits too large for size_t set the error and end in the same message as an index past the
    // list. With three scenes, 0 to 2 are accepted.
    if (error != std::errc() || end != argument.data() + argument.size() || index >= buildList.size()) {
        throw ToolError("scene " + argument + ": no scene has that build index (the build list has " +
                        std::to_string(buildList.size()) + ")");
    }
    return buildList[index];
}

// The file's path inside the content folder, or nothing when it lies outside.
std::optional<std::string> InsideContent(const fs::path& file, const fs::path& contentFolder) {
    std::error_code error;
    const fs::path content = fs::weakly_canonical(fs::absolute(contentFolder), error);
    // Both paths are made canonical first, so ".." parts and symbolic links are resolved and a
    // link leading out of the folder counts as outside. With content /c, /c/scenes/a.json gives
    // scenes/a.json, while /d/a.json gives ../d/a.json and is refused by its first part.
    const fs::path relative = fs::weakly_canonical(fs::absolute(file), error).lexically_relative(content);
    if (error || relative.empty() || *relative.begin() == "..") return std::nullopt;
    // Forward slashes on every platform, the way content paths are written.
    return relative.generic_string();
}

}  // namespace

bool IsContentFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "project.json", error);
}

std::string ResolveScene(const std::string& argument, const fs::path& contentFolder,
                         const std::vector<std::string>& buildList) {
    // An index wins over a file whose name is all digits; such a file can still be reached as
    // "./5".
    if (AllDigits(argument)) return SceneByIndex(argument, buildList);
    const fs::path path(argument);
    std::vector<fs::path> candidates;
    // A relative path is tried in the content folder first, then from the working directory. So
    // "content/scenes/a.json" typed beside the content folder is found on the second try and
    // becomes scenes/a.json.
    if (path.is_relative()) candidates.push_back(contentFolder / path);
    candidates.push_back(path);
    std::error_code error;
    for (const fs::path& candidate : candidates) {
        // The first candidate that exists decides: if it lies outside the content folder, the
        // search ends with an error.
        if (!fs::is_regular_file(candidate, error)) continue;
        if (auto inside = InsideContent(candidate, contentFolder)) return *inside;
        throw ToolError("scene " + argument + ": the file is not inside the content folder " +
                        contentFolder.string());
    }
    throw ToolError("scene " + argument + ": no such scene file (neither a build index, a path in " +
                    contentFolder.string() + " nor a file path)");
}

void PrepareDataFolder(const fs::path& folder) {
    const std::string name = "data folder " + folder.string();
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        throw ToolError(name + ": is not a folder");
    // A folder that is already there is no error, so existing data folders pass through to the
    // write check.
    fs::create_directories(folder, error);
    if (error) throw ToolError(name + ": cannot be created (" + error.message() + ")");
    // Writing a real file tests permissions and space together. The process id keeps tools started
    // at the same time from using the same probe file.
    const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    bool writable = false;
    {
        std::ofstream out(probe);
        // The flush forces the write out now, so a failure shows in the stream state. The
        // enclosing block closes the file before it is removed.
        writable = static_cast<bool>(out << "ok" << std::flush);
    }
    fs::remove(probe, error);
    if (!writable) throw ToolError(name + ": is not writable");
}

std::string CheckFinitePositive(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", and nan <= 0 is false, so the finite check is needed
    // to refuse them. Comparing the end refuses trailing text such as "1.5x".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
        return "'" + text + "' is not a finite number above zero";
    return {};
}

std::string CheckNonNegativeInteger(const std::string& text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The largest value accepted is 18446744073709551615; one more overflows uint64_t and is
    // refused through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !AllDigits(text))
        return "'" + text + "' is not a whole number of zero or more";
    return {};
}
