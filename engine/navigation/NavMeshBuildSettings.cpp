#include "engine/navigation/NavMeshBuildSettings.h"

#include <string>
#include <utility>

#include "engine/core/ContentError.h"

namespace engine {

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const Json& json) {
    if (!json.is_object()) throw ContentError("navigation: expected an object of build settings");
    NavMeshBuildSettings settings;
    const std::pair<const char*, float*> fields[] = {
        {"agentRadius", &settings.agentRadius}, {"agentHeight", &settings.agentHeight},
        {"agentClimb", &settings.agentClimb},   {"agentSlope", &settings.agentSlope},
        {"cellSize", &settings.cellSize},       {"cellHeight", &settings.cellHeight},
    };
    for (const auto& [key, value] : json.items()) {
        float* target = nullptr;
        for (const auto& [name, field] : fields) {
            if (key == name) target = field;
        }
        if (!target) throw ContentError("navigation: unknown setting '" + key + "'");
        if (!value.is_number()) throw ContentError("navigation." + key + ": expected a number");
        *target = value.get<float>();
    }
    if (settings.agentRadius < 0.0f || settings.agentHeight <= 0.0f || settings.agentClimb < 0.0f ||
        settings.cellSize <= 0.0f || settings.cellHeight <= 0.0f) {
        throw ContentError("navigation: sizes must be positive (radius and climb may be 0)");
    }
    if (settings.agentSlope < 0.0f || settings.agentSlope >= 90.0f) {
        throw ContentError("navigation.agentSlope: expected an angle from 0 to below 90 degrees");
    }
    return settings;
}

}  // namespace engine
