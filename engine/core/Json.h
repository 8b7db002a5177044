#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// Content files and stored records keep their members in the order they were written.
using Json = nlohmann::ordered_json;

}  // namespace engine
