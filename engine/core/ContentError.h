#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A value in a content file or stored record that cannot be used as written.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
