#pragma once

namespace engine {

class Animator;
class AnimatorStateInfo;

// Behaviour attached to a controller state, shared by every animator that uses the controller.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) const = 0;
};

}  // namespace engine
