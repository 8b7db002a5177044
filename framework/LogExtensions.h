#pragma once

#include <string_view>

namespace Veltrum {

// The framework's logging operation. It deliberately writes nothing: state-change lines are
// formatted for it but dropped.
class LogExtensions {
public:
    static void Log(std::string_view message);
};

}  // namespace Veltrum
