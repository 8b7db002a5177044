/*
 * Builds the default axis and button tables from three small helpers, each filling one settings
 * record. The helpers set only what differs from the record's own defaults, so a changed default
 * there also reaches these bindings. Key axes take their negative keys first, so "a" pulls
 * "Horizontal" below zero and "d" pushes it above.
 */
#include "engine/input/InputDefaults.h"

namespace engine {
namespace {

// Full stick deflection turns the view by this many degrees per physics step at a look
// sensitivity of 1 (3 degrees at the player's default 0.05: 150 degrees a second).
constexpr float PAD_LOOK_SCALE = 60.0f;

InputAxisSettings KeyAxis(std::string name, std::vector<std::string> negative,
                          std::vector<std::string> positive, std::string pad) {
    InputAxisSettings axis;
    axis.Name = std::move(name);
    axis.NegativeKeys = std::move(negative);
    axis.PositiveKeys = std::move(positive);
    axis.PadAxis = std::move(pad);
    return axis;
}

// Makes an axis that follows movement instead of ramping: at sensitivity 0.1 a mouse movement of
// 20 reads as 2. The stick has its own scale, which is set even when no pad axis is named, as for
// the wheel.
InputAxisSettings PointerAxis(std::string name, std::string source, std::string pad = "") {
    InputAxisSettings axis;
    axis.Name = std::move(name);
    axis.Source = std::move(source);
    axis.PadAxis = std::move(pad);
    axis.PadSensitivity = PAD_LOOK_SCALE;
    axis.Gravity = 0.0f;
    axis.Sensitivity = 0.1f;
    axis.DeadZone = 0.0f;
    axis.Snap = false;
    return axis;
}

// The threshold matters only together with a pad axis; buttons bound to keys alone leave both at
// their defaults.
InputButtonSettings Button(std::string name, std::vector<std::string> keys, std::string pad = "",
                           float threshold = 0.5f) {
    InputButtonSettings button;
    button.Name = std::move(name);
    button.Keys = std::move(keys);
    button.PadAxis = std::move(pad);
    button.PadThreshold = threshold;
    return button;
}

}  // namespace

std::vector<InputAxisSettings> DefaultInputAxes() {
    return {
        KeyAxis("Horizontal", {"a", "left", "pad left"}, {"d", "right", "pad right"}, "left x"),
        KeyAxis("Vertical", {"s", "down", "pad down"}, {"w", "up", "pad up"}, "left y"),
        PointerAxis("Mouse X", "mouseX", "right x"),
        PointerAxis("Mouse Y", "mouseY", "right y"),
        PointerAxis("Mouse ScrollWheel", "mouseWheel"),
    };
}

// Bindings may overlap across entries. "left y" also drives "Vertical", so a push of 0.7 only
// walks while 0.9 walks and holds "Fire3"; "pad a" serves both "Jump" and "Submit".
std::vector<InputButtonSettings> DefaultInputButtons() {
    // Pushing the left stick forward past 0.8 runs, as the on-screen stick does.
    return {
        Button("Fire1", {"mouse 0", "left ctrl"}, "right trigger", 0.5f),
        Button("Fire2", {"mouse 1"}, "left trigger", 0.5f),
        Button("Fire3", {"left shift"}, "left y", 0.8f),
        Button("Jump", {"space", "pad a"}),
        Button("Cancel", {"escape", "pad start"}),
        Button("Reload", {"r", "pad x"}),
        Button("Grenade", {"g", "pad right shoulder"}),
        Button("Weapon 1", {"1"}),
        Button("Weapon 2", {"2"}),
        Button("Switch Weapon", {"pad y", "pad left shoulder"}),
        Button("Submit", {"return", "pad a"}),
        Button("Back", {"backspace", "pad b"}),
    };
}

}  // namespace engine
