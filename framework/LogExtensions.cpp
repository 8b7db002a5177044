/*
 * Accepts a message and discards it without any effect.
 */
#include "framework/LogExtensions.h"

namespace Veltrum {

void LogExtensions::Log(std::string_view) {}

}  // namespace Veltrum
