#include "engine/input/InputDefaults.h"

namespace engine {
namespace {

InputAxisSettings KeyAxis(std::string name, std::vector<std::string> negative,
                          std::vector<std::string> positive) {
    InputAxisSettings axis;
    axis.name = std::move(name);
    axis.negativeKeys = std::move(negative);
    axis.positiveKeys = std::move(positive);
    return axis;
}

InputAxisSettings PointerAxis(std::string name, std::string source) {
    InputAxisSettings axis;
    axis.name = std::move(name);
    axis.source = std::move(source);
    axis.gravity = 0.0f;
    axis.sensitivity = 0.1f;
    axis.deadZone = 0.0f;
    axis.snap = false;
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
