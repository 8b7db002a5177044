#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class KinematicAssembly;
class PhysicsWorld;

// Puts an object under the simulation. The colliders on the object and on its descendants (up to
// the next rigid body) form the body's shape. A dynamic body's pose drives its transform after
// every step; moving the transform of any body teleports it, and a kinematic body follows its
// transform (or MovePosition / MoveRotation) and pushes dynamic bodies out of its way.
//
// Field changes take effect at the next simulation step. A dynamic body that stays nearly still
// for half a second falls asleep and costs nothing until it is woken: by a force, a velocity, a
// move, a field change, a moving body touching it, or a change to what it touches. Contacts and
// trigger overlaps of a sleeping body go on being reported as they were when it fell asleep.
class Rigidbody final : public Component {
public:
    float Mass = 1.0f;
    // Linear and angular damping: the share of velocity lost per second is about drag / (1 + drag).
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    bool IsKinematic = false;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    engine::CollisionDetectionMode CollisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    // A small fast dynamic body with one sphere collider (a bullet) flies on its own: each step its
    // sphere is swept from where it is to where its velocity takes it, and the first collider it may
    // touch stops it there, takes its momentum along the contact normal and is reported as a
    // collision. It meets no triggers, other projectiles or queries; joints do not hold it.
    bool Projectile = false;
    // While dynamic, the body is presentation only (a corpse's bone): it falls in a world of its
    // own against the level's static solids, stepped only where something draws, and meets no
    // other body, projectile, trigger or query. Joints hold it only to another such body. Kinematic,
    // it is an ordinary body of the match's world.
    bool Cosmetic = false;

    Rigidbody();
    ~Rigidbody() override;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    // The body's pose in the simulation (the transform's until the body is first simulated).
    Vector3 Position() const;
    Quaternion Rotation() const;
    bool IsSleeping() const;

    // Moves the body to the pose at the next step. A kinematic body travels there, pushing what is
    // in the way; a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces act on the centre of the body; kinematic bodies ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // The force is given in the body's local frame.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // World-space torque: the axis is the direction, the magnitude its strength.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` with `force`, falling off linearly to nothing at `radius`
    // (radius 0: no fall-off). The push direction is taken from a centre lowered by
    // `upwardsModifier`, which lifts bodies near the ground.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class BodyLink;
    friend class CharacterJoint;
    friend class KinematicAssembly;

    // The Bullet body after bringing pending changes in, or nullptr when not simulated.
    btRigidBody* LiveBody() const;
    void ApplyCentral(const Vector3& vector, ForceMode mode, bool linear);

    struct Applied {
        float Mass = -1.0f;
        float Drag = -1.0f;
        float AngularDrag = -1.0f;
        bool UseGravity = true;
        bool IsKinematic = false;
        RigidbodyConstraints Constraints = RigidbodyConstraints::None;
        engine::CollisionDetectionMode CollisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        Vector3 Gravity{0.0f};
        bool operator==(const Applied&) const = default;
    };
    // The settings as the fields ask for them, under the world's gravity.
    Applied Wanted(const Vector3& gravity) const {
        return {Mass,   Drag, AngularDrag, UseGravity, IsKinematic, Constraints, CollisionDetectionMode,
                gravity};
    }

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    // A kinematic body below a parent simulates inside the parent's assembly instead of _body;
    // one that once travelled stays on its own.
    KinematicAssembly* _assembly = nullptr;
    bool _standalone = false;
    // Several colliders share a compound; a lone collider's shape is the body's own, centred on
    // the shape, so that Bullet can sweep it for continuous detection.
    std::unique_ptr<btCompoundShape> _compound;
    // Where the simulated body sits in the object's frame.
    Vector3 _offsetPosition{0.0f};
    Quaternion _offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Non-trigger colliders in compound child order.
    std::vector<Collider*> _colliders;
    Applied _applied;
    bool _dirty = false;
    bool _inWorld = false;
    // Flying as a projectile: simulated by the world's own sweep, outside Bullet's world.
    bool _traced = false;
    // Falling in the cosmetic world, outside Bullet's match world.
    bool _cosmetic = false;
    bool _meshWarned = false;
    // Unique stamp of the last rebuild or removal: a joint the body refused waits for a new one.
    uint64_t _rebuiltAt = 0;
    // The transform values the body was last placed from or wrote.
    // The transform's change stamp when the simulation last took or gave its pose.
    uint64_t _syncedStamp = 0;
    Vector3 _placedPosition{0.0f};
    Quaternion _placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Kept while the body is not simulated.
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    Vector3 _stepStartVelocity{0.0f};
    std::optional<Vector3> _movePosition;
    std::optional<Quaternion> _moveRotation;
    // A projectile's line of flight, and how far along it the static level leaves it room, for
    // the level revision it was measured at.
    Vector3 _flightOrigin{0.0f};
    Vector3 _flightDirection{0.0f};
    float _flightClear = -1.0f;
    uint64_t _flightLevel = ~uint64_t(0);
};

}  // namespace engine
