/*
 * Passes the given text to the log at info level.
 */
#include "kit/Example/Debuger.h"

#include "engine/core/Log.h"

namespace Tessivar::Example {

void Debuger::SendLog(std::string log) {
    engine::Log::Info(log);
}

}  // namespace Tessivar::Example
