#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opens web addresses in the system's browser. Only well-formed http and https addresses are
// handed on; anything else (files, custom schemes, scripts) is refused with a warning.
class UrlOpener {
public:
    using Launcher = std::function<bool(const std::string& url)>;

    // The launcher defaults to SDL's URL opening.
    explicit UrlOpener(Launcher launcher = {});

    // True when the address was handed to the system.
    bool Open(std::string_view url) const;
    static bool IsWebAddress(std::string_view url);

private:
    Launcher _launcher;
};

}  // namespace engine
