#pragma once

namespace engine {

class GameObject;

// A subsystem that takes part in the frame loop (scene loading, input, physics, navigation,
// animation, rendering). Each hook runs at its place in the frame; modules run in the order they
// were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Step 1: a requested scene load takes effect.
    virtual void BeginFrame() {}
    // Step 2.
    virtual void PollInput() {}
    // Step 4, after FixedUpdate: one simulation step and its contact callbacks.
    virtual void FixedStep(float /*deltaTime*/) {}
    // Step 8: agents and animators advance by the frame's scaled time.
    virtual void Advance(float /*deltaTime*/) {}
    // Step 10 (window and offscreen only).
    virtual void Render() {}
    // An object moved to another layer.
    virtual void LayerChanged(GameObject& /*object*/) {}
};

}  // namespace engine
