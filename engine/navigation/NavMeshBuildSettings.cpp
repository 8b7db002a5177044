/*
 * Fills a settings struct from JSON: the defaults stand first, the keys found overwrite them, and
 * the finished set is range-checked once before it is returned.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <string>
#include <utility>

#include "engine/core/ContentError.h"

namespace engine {

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const Json& json) {
    if (!json.is_object()) throw ContentError("navigation: expected an object of build settings");
    NavMeshBuildSettings settings;
    // Pairs a key with the field it fills; a setting without a row here is refused as unknown.
    const std::pair<const char*, float*> fields[] = {
        {"agentRadius", &settings.AgentRadius}, {"agentHeight", &settings.AgentHeight},
        {"agentClimb", &settings.AgentClimb},   {"agentSlope", &settings.AgentSlope},
        {"cellSize", &settings.CellSize},       {"cellHeight", &settings.CellHeight},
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
    // Checked after the loop, so defaults and given values are judged together. A cell size of
    // zero must not pass: the builder divides lengths by it.
    if (settings.AgentRadius < 0.0f || settings.AgentHeight <= 0.0f || settings.AgentClimb < 0.0f ||
        settings.CellSize <= 0.0f || settings.CellHeight <= 0.0f) {
        throw ContentError("navigation: sizes must be positive (radius and climb may be 0)");
    }
    // 45 passes and 90 does not: that would be a vertical wall.
    if (settings.AgentSlope < 0.0f || settings.AgentSlope >= 90.0f) {
        throw ContentError("navigation.agentSlope: expected an angle from 0 to below 90 degrees");
    }
    return settings;
}

}  // namespace engine
