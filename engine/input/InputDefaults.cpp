#include "engine/input/InputDefaults.h"

namespace engine {
namespace {

InputAxisSettings KeyAxis(std::string name, std::vector<std::string> negative,
                          std::vector<std::string> positive) {
    InputAxisSettings axis;
    axis.Name = std::move(name);
    axis.NegativeKeys = std::move(negative);
    axis.PositiveKeys = std::move(positive);
    return axis;
}

InputAxisSettings PointerAxis(std::string name, std::string source) {
    InputAxisSettings axis;
    axis.Name = std::move(name);
    axis.Source = std::move(source);
    axis.Gravity = 0.0f;
    axis.Sensitivity = 0.1f;
    axis.DeadZone = 0.0f;
    axis.Snap = false;
    return axis;
}

}  // namespace

std::vector<InputAxisSettings> DefaultInputAxes() {
    return {
        KeyAxis("Horizontal", {"a", "left"}, {"d", "right"}),
        KeyAxis("Vertical", {"s", "down"}, {"w", "up"}),
        PointerAxis("Mouse X", "mouseX"),
        PointerAxis("Mouse Y", "mouseY"),
        PointerAxis("Mouse ScrollWheel", "mouseWheel"),
    };
}

std::vector<InputButtonSettings> DefaultInputButtons() {
    return {
        {"Fire1", {"mouse 0", "left ctrl"}},
        {"Fire2", {"mouse 1"}},
        {"Fire3", {"left shift"}},
        {"Jump", {"space"}},
        {"Cancel", {"escape"}},
    };
}

}  // namespace engine
