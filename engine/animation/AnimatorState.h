#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/StateHook.h"
#include "engine/core/Vector.h"

namespace engine {

template <class V>
struct PoseKey {
    float Time = 0.0f;
    V Value{};
};

// Keys over the state's normalized time for one transform below the animator ("" is its own).
struct PoseTrack {
    std::string Path;
    std::vector<PoseKey<Vector3>> PositionKeys;
    std::vector<PoseKey<Quaternion>> RotationKeys;
    // Index into the animator's table of resolved transforms.
    int Slot = 0;
};

struct AnimatorHookEntry {
    std::string Type;
    std::shared_ptr<const StateHook> Hook;
};

struct AnimatorState {
    std::string Name;
    // Seconds at speed 1; normalized time runs from 0 to 1 over it.
    float Duration = 1.0f;
    float Speed = 1.0f;
    bool Loop = false;
    std::vector<PoseTrack> Poses;
    std::vector<AnimatorHookEntry> Hooks;
    // From the layer's transitions: the indices of those that leave this state, in test order,
    // and whether any way out (these or an any-state one) waits for an exit time.
    std::vector<size_t> Exits;
    bool ExitsOnTime = false;
};

}  // namespace engine
