/*
 * The agent's side of crowd navigation: it keeps the destination and the stopped and arrived
 * flags, while NavMeshSystem plans the moves and Detour's crowd holds the live state. An agent
 * takes part only with a system and a crowd index of 0 or more; without them the queries return
 * idle values and a destination is merely stored.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {

void NavMeshAgent::OnEnable() {
    NavMeshSystem::Current().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (_system) _system->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!_system || _crowdIndex < 0) {
        // Kept for when the agent joins a mesh.
        _destination = target;
        _hasDestination = true;
        // False here means no move was requested yet, not that the target was dropped.
        return false;
    }
    return _system->RequestMove(*this, target);
}

float NavMeshAgent::RemainingDistance() const {
    if (!_system || _crowdIndex < 0 || !_hasDestination) return 0.0f;
    // After arrival the straight distance is used. BaseOffset is taken off first: an origin at
    // height 1 with an offset of 1 is measured from height 0.
    if (_arrived) return Math::Distance(GetTransform()->Position() - VECTOR_UP * BaseOffset, _destination);
    return _system->RemainingDistance(*this);
}

bool NavMeshAgent::PathPending() const {
    if (!_system || _crowdIndex < 0) return false;
    const unsigned char state = _system->_crowd->getAgent(_crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::HasPath() const {
    if (!_system || _crowdIndex < 0 || _arrived) return false;
    const dtCrowdAgent* agent = _system->_crowd->getAgent(_crowdIndex);
    // A stopped agent with a destination still counts as having a path, whatever the crowd's
    // target state.
    return agent->targetState == DT_CROWDAGENT_TARGET_VALID || (_stopped && _hasDestination);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (_stopped == stopped) return;
    _stopped = stopped;
    // The flag is already updated, so the repeated request runs with the new value.
    if (_system && _crowdIndex >= 0 && _hasDestination && !_arrived)
        _system->RequestMove(*this, _destination);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _arrived = false;
    if (_system && _crowdIndex >= 0) _system->_crowd->resetMoveTarget(_crowdIndex);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    GetTransform()->SetPosition(position);
    _hasDestination = false;
    _arrived = false;
    if (!_system || !_system->IsBuilt()) return false;
    // Leaving and rejoining the crowd after the transform has moved makes the agent start from the
    // new position; the index shows whether it got back in.
    _system->Detach(*this);
    _system->Attach(*this);
    return _crowdIndex >= 0;
}

Vector3 NavMeshAgent::Velocity() const {
    if (!_system || _crowdIndex < 0) return Vector3(0.0f);
    const float* velocity = _system->_crowd->getAgent(_crowdIndex)->vel;
    return {velocity[0], velocity[1], velocity[2]};
}

}  // namespace engine
