#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable name of a C++ type, for messages about types that were never registered.
std::string DemangledName(const std::type_info& type);

}  // namespace engine
