/*
 * Checks an address by its text alone and passes it to the launcher only if it starts with http or
 * https, has something before the path and holds no blanks or control characters.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool SdlLaunch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("Could not open '") + url + "': " + SDL_GetError());
    return false;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
               // Only the text is lowered, so the prefix must be given in lower case.
               return std::tolower(static_cast<unsigned char>(actual)) == expected;
           });
}

}  // namespace

UrlOpener::UrlOpener(Launcher launcher) : _launcher(launcher ? std::move(launcher) : Launcher(SdlLaunch)) {}

bool UrlOpener::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    // With the scheme removed, "/a" gives 0, meaning no host, and is refused; "a" gives npos and
    // passes. An empty rest also gives npos, hence its own test.
    const size_t hostEnd = rest.find_first_of("/?#");
    return clean && !rest.empty() && hostEnd != 0;
}

bool UrlOpener::Open(std::string_view url) const {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open '" + std::string(url) + "': only http and https addresses are opened");
        return false;
    }
    return _launcher(std::string(url));
}

}  // namespace engine
