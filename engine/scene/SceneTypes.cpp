/*
 * Describes the input axis and button settings to the registry, so that they can be read by field
 * name.
 */
#include "engine/scene/SceneTypes.h"

#include "engine/core/ProjectSettings.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterSceneTypes(Registry& registry) {
    // The string is the name used in the data and the member pointer is where the value goes, so a
    // C++ member can be renamed freely while changing a string breaks existing project files.
    registry.Record<InputAxisSettings>("InputAxis")
        .Field("name", &InputAxisSettings::Name)
        .Field("source", &InputAxisSettings::Source)
        .Field("negativeKeys", &InputAxisSettings::NegativeKeys)
        .Field("positiveKeys", &InputAxisSettings::PositiveKeys)
        .Field("gravity", &InputAxisSettings::Gravity)
        .Field("sensitivity", &InputAxisSettings::Sensitivity)
        .Field("deadZone", &InputAxisSettings::DeadZone)
        .Field("snap", &InputAxisSettings::Snap)
        .Field("invert", &InputAxisSettings::Invert)
        .Field("padAxis", &InputAxisSettings::PadAxis)
        .Field("padSensitivity", &InputAxisSettings::PadSensitivity)
        .Field("padDeadZone", &InputAxisSettings::PadDeadZone);
    registry.Record<InputButtonSettings>("InputButton")
        .Field("name", &InputButtonSettings::Name)
        .Field("keys", &InputButtonSettings::Keys)
        .Field("padAxis", &InputButtonSettings::PadAxis)
        .Field("padThreshold", &InputButtonSettings::PadThreshold);
}

}  // namespace engine
