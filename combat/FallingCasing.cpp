#include "combat/FallingCasing.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace {
// The floor is looked for this far below; without one the casing falls until it is removed.
constexpr float FLOOR_SEARCH = 20.0f;
}  // namespace

void FallingCasing::Start() {
    const engine::Vector3 start = GetTransform()->Position();
    // Only the level's own geometry: not the fighter that ejected it, nor other debris.
    const uint32_t level = engine::Engine::Current().Settings().LayerMask({"Default"});
    engine::RaycastHit floor;
    if (engine::Physics::Raycast(start, -engine::VECTOR_UP, floor, FLOOR_SEARCH, level,
                                 engine::QueryTriggerInteraction::Ignore)) {
        _floorHeight = floor.Point.y + _restHeight;
    } else {
        _floorHeight = start.y - FLOOR_SEARCH;
    }
}

void FallingCasing::Update() {
    if (_lying) return;
    const float dt = engine::Time::DeltaTime();
    _fallSpeed += _gravity * dt;
    engine::Vector3 position = GetTransform()->Position();
    position.y = std::max(position.y - _fallSpeed * dt, _floorHeight);
    _lying = position.y <= _floorHeight;
    GetTransform()->SetPosition(position);
}
