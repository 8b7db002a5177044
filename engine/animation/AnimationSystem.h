#pragma once

#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class Animator;

// Advances every enabled animator on an active object once per frame, after routines and before
// LateUpdate, by the frame's scaled time. The same in a window and headless.
class AnimationSystem final : public EngineModule {
public:
    void Advance(float deltaTime) override;
    // False where no picture is made (headless): parts that are only drawn keep their pose.
    void SetPosesDrawn(bool drawn) { _posesDrawn = drawn; }

    // Enabled animators join and leave the list; changes during a pass apply from the next one.
    static void Add(Animator* animator);
    static void Remove(Animator* animator);
    static int ActiveCount();

private:
    static void Compact();

    bool _posesDrawn = true;

    static std::vector<Animator*> _animators;
    static bool _advancing;
    static bool _holes;
};

}  // namespace engine
