#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace Veltrum {

// Settings for taking store screenshots at several resolutions; the scene viewer's --screenshot
// option does the capturing.
class Screenshoter : public engine::Behaviour {
public:
    std::string screenshotKey;
    std::vector<glm::ivec2> targetResolutions;
    std::string path;
};

}  // namespace Veltrum
