/*
 * Finds a state's index by exact name, scanning in order; first match wins.
 */
#include "engine/animation/AnimatorLayer.h"

namespace engine {

int AnimatorLayer::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
