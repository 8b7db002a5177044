/*
 * Turns a named activity into a local rotation of the gun after a delay. Each request runs as its
 * own coroutine, so a later request does not cancel one still waiting.
 */
#include "combat/GunRotation.h"

#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

void GunRotation::ChangeAnglesState(std::string name, float delay) {
    StartCoroutine(ChangeDelay(std::move(name), delay));
}

int GunRotation::PoseIndex(const std::string& name) {
    static constexpr std::array<std::string_view, 4> POSES{"Idle", "Running", "Firing", "Hit Reaction"};
    for (size_t i = 0; i < POSES.size(); ++i) {
        if (POSES[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The name is taken by value because the coroutine outlives the caller's string.
engine::Routine GunRotation::ChangeDelay(std::string name, float delay) {
    if (delay > 0.0f) {
        co_await engine::WaitForSeconds{delay};
    } else {
        co_await engine::NextFrame{};
    }
    const int index = PoseIndex(name);
    // An unknown name, or a pose the angle list is too short for, leaves the gun as it is.
    if (index < 0 || index >= static_cast<int>(_angles.size())) co_return;
    GetTransform()->SetLocalRotation(engine::Math::Euler(_angles[static_cast<size_t>(index)]));
}
