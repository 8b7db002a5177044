#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The analogue controls of a game controller, in SDL's game-controller order. Sticks read -1..1
// with x to the right and y upwards; triggers read 0 (released) to 1 (pulled fully).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int PAD_AXIS_COUNT = static_cast<int>(PadAxis::Count);

// The settings' name of an axis: "left x", "left y", "right x", "right y", "left trigger",
// "right trigger".
std::string_view PadAxisName(PadAxis axis);
// Inverse of PadAxisName, case-insensitive; empty for other names.
std::optional<PadAxis> PadAxisFromName(std::string_view name);

}  // namespace engine
