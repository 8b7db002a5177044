#include "engine/scene/SceneTypes.h"

#include "engine/core/ProjectSettings.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterSceneTypes(Registry& registry) {
    registry.Record<InputAxisSettings>("InputAxis")
        .Field("name", &InputAxisSettings::name)
        .Field("source", &InputAxisSettings::source)
        .Field("negativeKeys", &InputAxisSettings::negativeKeys)
        .Field("positiveKeys", &InputAxisSettings::positiveKeys)
        .Field("gravity", &InputAxisSettings::gravity)
        .Field("sensitivity", &InputAxisSettings::sensitivity)
        .Field("deadZone", &InputAxisSettings::deadZone)
        .Field("snap", &InputAxisSettings::snap)
        .Field("invert", &InputAxisSettings::invert)
        .Field("padAxis", &InputAxisSettings::padAxis)
        .Field("padSensitivity", &InputAxisSettings::padSensitivity)
        .Field("padDeadZone", &InputAxisSettings::padDeadZone);
    registry.Record<InputButtonSettings>("InputButton")
        .Field("name", &InputButtonSettings::name)
        .Field("keys", &InputButtonSettings::keys)
        .Field("padAxis", &InputButtonSettings::padAxis)
        .Field("padThreshold", &InputButtonSettings::padThreshold);
}

}  // namespace engine
