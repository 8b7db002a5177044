#pragma once

#include <string_view>

namespace Veltrum {

// The framework's logging operation. It deliberately writes nothing, so callers that would
// format a line for it ask Writes() first and skip the formatting.
class LogExtensions {
public:
    static constexpr bool Writes() { return false; }
    static void Log(std::string_view message);
};

}  // namespace Veltrum
