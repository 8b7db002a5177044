/*
 * Each frame places the arrow on the line from the player to the target, turns it to the target
 * and then tests the distance between the two. Start finds the player unless the scene sets it;
 * while either is missing, Update does nothing. Arrival raises OnReach first and then disables or
 * destroys the arrow's object.
 */
#include "kit/PointerArrow.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "kit/Constants.h"
#include "kit/Settings.h"

namespace Tessivar {

void PointerArrow::Start() {
    if (Settings::Load().ShowWarnings) {
        if (!Target) engine::Log::Warning("Pointer Arrow target is null.");
        if (_setPlayerManually && !_player) engine::Log::Error("Pointer Arrow player is null.");
    }
    if (_setPlayerManually) return;
    const auto players = engine::Engine::Current().FindGameObjectsWithTag(Constants::PLAYER_TAG);
    _player = players.empty() ? nullptr : players.front()->GetTransform();
}

void PointerArrow::Update() {
    const engine::Transform* target = Target.Get();
    const engine::Transform* player = _player.Get();
    if (!target || !player) return;
    Follow(player->Position(), target->Position());
    // Measured from the player, not from the arrow; exactly _reachDistance away does not yet count
    // as reached.
    if (glm::distance(target->Position(), player->Position()) >= _reachDistance) return;
    OnReach.Invoke();
    if (_reachAction == ReachAction::Destroy) {
        Destroy(GetGameObject());
    } else {
        GetGameObject()->SetActive(false);
    }
}

void PointerArrow::Follow(const engine::Vector3& player, const engine::Vector3& target) {
    const engine::Vector3 toTarget = target - player;
    const float distance = glm::length(toTarget);
    // With player and target on the same spot the division would be by zero; the arrow then sits
    // at the player plus the offset.
    const engine::Vector3 direction = distance < 0.00001f ? engine::Vector3(0.0f) : toTarget / distance;
    const engine::Vector3 position = player + direction * _distanceToPlayer + _positionOffset;
    const engine::Vector3 ahead = target - position;
    // Taken from the arrow's own place, offset included. 0 is along +z and 90 along +x; a target
    // along -x gives -90, which becomes 270.
    float heading = std::atan2(ahead.x, ahead.z) * engine::Math::RAD_TO_DEG;
    if (heading < 0.0f) heading += 360.0f;
    GetTransform()->SetPosition(position);
    GetTransform()->SetEulerAngles(
        {_eulerAnglesOffset.x, heading + _eulerAnglesOffset.y, _eulerAnglesOffset.z});
}

}  // namespace Tessivar
