#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace engine {

class NavMeshSystem;

// Walks its object over the navigation mesh as one of the crowd: paths around obstacles, steers
// around other agents, and turns to face the way it is going. The object's transform follows the
// agent; moving the transform by hand warps the agent there. An agent enabled before the mesh is
// built joins it when it is built, and a destination given before then is kept until then.
class NavMeshAgent final : public Behaviour {
public:
    float Speed = 3.5f;
    // Degrees per second.
    float AngularSpeed = 120.0f;
    float Acceleration = 8.0f;
    // The agent stops once this close to its destination along its path.
    float StoppingDistance = 0.0f;
    float Radius = 0.5f;
    float Height = 2.0f;
    // Height of the object's origin above the mesh surface.
    float BaseOffset = 0.0f;
    // Off: the agent still moves its object but leaves the facing to others (a character that
    // aims while it walks).
    bool UpdateRotation = true;

    // Plans a path to the nearest reachable point of the mesh near `target`. With no mesh point
    // near the target the agent stays where it is, a warning is logged and false is returned.
    bool SetDestination(const Vector3& target);
    // Where the agent is going: the point on the mesh it was sent to.
    Vector3 Destination() const { return _destination; }
    // Along the path to the destination; infinite while the path is being planned, 0 when idle.
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsStopped() const { return _stopped; }
    // Halts along the path (keeping it), or walks on.
    void SetIsStopped(bool stopped);
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` at once, dropping its path.
    bool Warp(const Vector3& position);
    Vector3 Velocity() const;
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    NavMeshSystem* _system = nullptr;
    int _crowdIndex = -1;
    Vector3 _destination{0.0f};
    bool _hasDestination = false;
    bool _arrived = false;
    bool _stopped = false;
    // Where the agent last put its transform, to notice moves made by others.
    Vector3 _placed{0.0f};
    // The parameters the crowd was last given.
    float _appliedSpeed = -1.0f;
    float _appliedAcceleration = -1.0f;
    float _appliedRadius = -1.0f;
    float _appliedHeight = -1.0f;
    bool _appliedSteering = false;
    // The facing the last heading asks for.
    Vector3 _facingHeading{0.0f};
    Quaternion _facing = QuaternionIdentity();
};

}  // namespace engine
