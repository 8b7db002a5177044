#pragma once

#include <vector>

namespace engine {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int Parameter = 0;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0f;
};

// A change of state that happens when every condition holds and, with an exit time, once the
// source state has played to that normalized time.
struct AnimatorTransition {
    // -1 for a transition from any state.
    int From = -1;
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    // Any-state transitions skip their own destination unless this is set.
    bool CanTransitionToSelf = false;
};

}  // namespace engine
