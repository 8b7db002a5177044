/*
 * Translates pad axes to and from the text names used in settings. Both directions read one table
 * indexed by the enum's value, so the table's order must match PadAxis.
 */
#include "engine/input/PadAxis.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<std::string_view, PAD_AXIS_COUNT> NAMES = {
    "left x", "left y", "right x", "right y", "left trigger", "right trigger",
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because std::tolower is undefined for negative values other than EOF,
        // which a plain char can hold.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view PadAxisName(PadAxis axis) {
    const int index = static_cast<int>(axis);
    return index >= 0 && index < PAD_AXIS_COUNT ? NAMES[static_cast<size_t>(index)] : "none";
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (int i = 0; i < PAD_AXIS_COUNT; ++i) {
        if (EqualsIgnoringCase(NAMES[static_cast<size_t>(i)], name)) return static_cast<PadAxis>(i);
    }
    return std::nullopt;
}

}  // namespace engine
