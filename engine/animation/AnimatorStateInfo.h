#pragma once

#include <string>
#include <string_view>

#include "engine/animation/AnimatorState.h"

namespace engine {

// What a layer is playing now: the state and how far into it, in loops of its duration.
class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(const AnimatorState* state, float normalizedTime)
        : _state(state), _normalizedTime(normalizedTime) {}

    bool IsName(std::string_view name) const { return _state && _state->Name == name; }
    const std::string& Name() const;
    // 0 at the start, 1 at the end of one pass; keeps growing while the state stays.
    float NormalizedTime() const { return _normalizedTime; }
    // Seconds of one pass at the state's speed.
    float Length() const;
    bool Loop() const { return _state && _state->Loop; }

private:
    const AnimatorState* _state = nullptr;
    float _normalizedTime = 0.0f;
};

}  // namespace engine
