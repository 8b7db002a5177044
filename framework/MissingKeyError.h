#pragma once

#include <stdexcept>
#include <string>

namespace Veltrum {

// A lookup by key found nothing: a state, a system or a screen that the scene does not hold.
class MissingKeyError : public std::out_of_range {
public:
    explicit MissingKeyError(const std::string& what) : std::out_of_range(what) {}
};

// A second entry under a key that must be unique: a system type, a state id, a screen type.
class DuplicateKeyError : public std::logic_error {
public:
    explicit DuplicateKeyError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Veltrum
