#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorTransition.h"

namespace engine {

struct AnimatorLayer {
    std::string Name;
    // Layer 0 always applies fully; higher layers blend their poses over the ones below.
    float DefaultWeight = 1.0f;
    int DefaultState = 0;
    std::vector<AnimatorState> States;
    // In the order they are tested: any-state transitions first, then those of the current state.
    std::vector<AnimatorTransition> AnyStateTransitions;
    std::vector<AnimatorTransition> Transitions;

    // -1 when the layer has no state of that name.
    int FindState(std::string_view name) const;
};

}  // namespace engine
