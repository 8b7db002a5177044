#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Runs a controller's state machine for one object: holds the parameter values, each layer's
// current state and time, moves the keyed transforms below it and calls state-enter hooks.
// Advanced by the AnimationSystem once per frame after routines; a disabled animator is frozen.
// Unknown parameter or state names are reported once per name as warnings and otherwise ignored.
class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;
    // Its runtime lists go to the next animator made (a fighter's, renewed at each respawn).
    ~Animator() override;

    std::shared_ptr<const AnimatorController> Controller;
    // Multiplies every state's speed.
    float Speed = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Switches the layer to the state from the given normalized time; its enter hooks run when
    // the animator next advances. Layer -1 picks the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    int LayerCount() const;
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;

    // Finds the keyed transforms again after the hierarchy below changed.
    void Rebind();
    // One step of the state machine: time, at most one transition per layer, hooks, poses.
    // Where nothing draws, poses of parts that are only drawn are left as they are.
    void Advance(float deltaTime, bool posesDrawn = true);

private:
    friend class AnimationSystem;

    struct Value {
        float F = 0.0f;
        int I = 0;
        bool B = false;
    };
    struct LayerRun {
        int State = 0;
        float Time = 0.0f;
        float Weight = 1.0f;
        bool EnterPending = true;
        // No transition can fire before a parameter or the state changes: none of the ways out
        // waits for an exit time, and their conditions failed on the values as they stand.
        bool Settled = false;
    };

    // Builds the runtime for the current controller when it changed; false without one.
    bool Ready() const;
    // Index of a parameter of that type, or -1 after a one-time warning.
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void WarnOnce(const std::string& message) const;
    template <class T>
    void Change(T& value, T to);
    bool Holds(const AnimatorCondition& condition) const;
    const AnimatorTransition* FindTransition(const AnimatorLayer& layer, const LayerRun& run,
                                             float before) const;
    bool Passes(const AnimatorTransition& transition, const AnimatorLayer& layer, const LayerRun& run,
                float before) const;
    void Enter(int layer, int state, float normalizedTime);
    void RunEnterHooks(int layer);
    void ApplyPoses(bool posesDrawn);
    void ApplyTrack(const PoseTrack& track, float time, float weight);

    mutable const AnimatorController* _built = nullptr;
    mutable std::vector<Value> _values;
    mutable std::vector<LayerRun> _layers;
    mutable std::vector<Ref<Transform>> _targets;
    // Per target: everything at and below it only draws.
    mutable std::vector<char> _onlyDrawn;
    mutable std::vector<std::string> _warned;
    // Position in the animation system's list while enabled.
    int _slot = -1;
};

}  // namespace engine
