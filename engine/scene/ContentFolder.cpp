#include "engine/scene/ContentFolder.h"

#include <fstream>
#include <sstream>

#include "engine/core/ContentError.h"

namespace engine {

std::filesystem::path ContentFolder::_path = "content";

std::filesystem::path ContentFolder::Resolve(std::string_view path) {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (path.empty() || relative.is_absolute() || relative.has_root_name() || *relative.begin() == "..") {
        throw ContentError("\"" + std::string(path) + "\" is not a path inside the content folder");
    }
    return _path / relative;
}

std::string ContentFolder::Describe(std::string_view path) {
    return (_path / std::filesystem::path(path).lexically_normal()).generic_string();
}

Json ContentFolder::Read(std::string_view path) {
    const std::filesystem::path file = Resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(Describe(path) + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& error) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; the position stays.
        std::string what = error.what();
        const size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
        throw ContentError(Describe(path) + ": invalid JSON: " + what);
    }
}

}  // namespace engine
