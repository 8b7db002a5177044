/*
 * Turns content paths into files under one folder and reads and writes them as text or JSON. Reads
 * resolve the path, note it for whoever records reads, then load and parse; failures become
 * ContentErrors that name the path. Writes go to a temporary neighbour that is renamed over the
 * target.
 */
#include "engine/scene/ContentFolder.h"

#include <climits>
#include <fstream>
#include <sstream>

#include "engine/core/CanonicalJson.h"
#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/scene/ContentReads.h"

namespace engine {

namespace {
// The longest name of one folder or file, and of a whole path, that the file system takes.
constexpr size_t MAX_NAME_LENGTH = NAME_MAX;
// PATH_MAX counts the terminating null, which a path's size does not.
constexpr size_t MAX_PATH_LENGTH = PATH_MAX - 1;

// Measures the full path, content folder included, and then each part of it by itself.
void CheckLength(std::string_view path, const std::filesystem::path& file) {
    bool tooLong = file.native().size() > MAX_PATH_LENGTH;
    for (const auto& part : file) tooLong = tooLong || part.native().size() > MAX_NAME_LENGTH;
    if (tooLong) {
        throw ContentError("\"" + std::string(path.substr(0, 64)) +
                           "...\" is longer than the file system allows (" + std::to_string(MAX_NAME_LENGTH) +
                           " characters a name, " + std::to_string(MAX_PATH_LENGTH) + " a path)");
    }
}
}  // namespace

std::filesystem::path ContentFolder::_path = "content";

std::filesystem::path ContentFolder::Resolve(std::string_view path) {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    // Normalizing first folds inner dots: "scenes/../templates/a.json" passes as
    // "templates/a.json", while "a/../../b" becomes "../b" and is refused. The empty check must
    // stay ahead of begin(), which has nothing to point at in an empty path.
    if (path.empty() || relative.is_absolute() || relative.has_root_name() || *relative.begin() == "..") {
        throw ContentError("\"" + std::string(path) + "\" is not a path inside the content folder");
    }
    const std::filesystem::path file = _path / relative;
    CheckLength(path, file);
    return file;
}

std::string ContentFolder::Describe(std::string_view path) {
    // Does not go through Resolve, so it can describe a refused path without throwing.
    const std::string described = (_path / std::filesystem::path(path).lexically_normal()).generic_string();
    // A path too long to open is too long to repeat in full on every line about it.
    return described.size() > 200 ? described.substr(0, 200) + "..." : described;
}

Json ContentFolder::Read(std::string_view path) {
    return Parse(path, ReadText(path));
}

std::string ContentFolder::ReadText(std::string_view path) {
    const std::filesystem::path file = Resolve(path);
    // Noted before reading, so that a file missing or broken now is watched until it is usable.
    ContentReads::Note(path);
    std::error_code error;
    // Some platforms open a folder as a stream without complaint, hence the separate test. For a
    // missing file it is false, and opening the stream reports the failure.
    if (std::filesystem::is_directory(file, error))
        throw ContentError(Describe(path) + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(Describe(path) + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, and so comes back as an empty
    // string.
    if (in.bad()) throw ContentError(Describe(path) + ": cannot read the file");
    return text.str();
}

Json ContentFolder::Parse(std::string_view path, std::string_view text) {
    try {
        return JsonText::Parse(text);
    } catch (const ContentError& invalid) {
        throw ContentError(Describe(path) + ": invalid JSON: " + invalid.what());
    }
}

void ContentFolder::Write(std::string_view path, const Json& content) {
    const std::string text = CanonicalJson::Write(content);
    WriteText(Resolve(path), text);
}

void ContentFolder::WriteText(const std::filesystem::path& file, std::string_view text) {
    // Lying beside the target keeps both on one file system, where a rename can replace the file
    // in one step.
    std::filesystem::path temporary = file;
    temporary += ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes what is still buffered, so a full disk shows up in the check below
        // rather than after the rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw ContentError(file.generic_string() + ": cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw ContentError(file.generic_string() + ": cannot be written");
    }
}

}  // namespace engine
