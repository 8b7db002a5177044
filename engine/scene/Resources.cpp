#include "engine/scene/Resources.h"

namespace engine {

std::string Resources::PathOf(std::string_view name) {
    // Names are plain words ("Settings", "Audio/Mixer"); anything that steps elsewhere is refused.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/' ||
        name.find('\\') != std::string_view::npos) {
        throw ContentError("\"" + std::string(name) + "\" is not a resource name");
    }
    return "resources/" + std::string(name) + ".json";
}

}  // namespace engine
