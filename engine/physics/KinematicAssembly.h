#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class LimbCompound;
class Rigidbody;
class Transform;

// The kinematic bodies hanging directly below one transform, simulated as a single kinematic
// Bullet body whose compound holds all of their colliders: a fighter's limbs then cost the
// simulation one moving object instead of one per limb. Members keep their identity (each
// collider still names its own rigid body for contacts and queries); the compound follows the
// parent's pose and each member's pose below it. A member leaves when it turns dynamic, travels
// with MovePosition or MoveRotation, loses its colliders or goes away.
class KinematicAssembly {
public:
    KinematicAssembly(const Transform& parent, btDiscreteDynamicsWorld& world);
    ~KinematicAssembly();
    KinematicAssembly(const KinematicAssembly&) = delete;
    KinematicAssembly& operator=(const KinematicAssembly&) = delete;

    const Transform& Parent() const { return *_parent; }
    bool Empty() const { return _members.empty(); }
    void Add(Rigidbody& member);
    void Remove(Rigidbody& member);
    // An emptied assembly leaves the simulation with its body; Reset takes it up again for
    // another parent, as a new one would start, keeping only the room of its lists.
    void Retire();
    void Reset(const Transform& parent);
    // Rebuilds the compound once members or their colliders changed.
    void Rebuild(int group, int mask);
    bool Changed() const { return _changed; }
    // Places the compound where the parent and the members now are.
    void Follow();
    // Brings the compound's child tree up to date, for what walks it next.
    void SettleTree();

    btRigidBody* Body() const { return _body.get(); }
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    // World placement of a member collider's shape; identity for colliders not in the compound.
    btTransform ShapeTransform(const Collider& collider) const;

private:
    struct Placed {
        Vector3 Position;
        Quaternion Rotation;
    };
    btTransform ParentPose() const;
    void PlaceBody(const Placed& parent);
    bool Unscaled() const;
    // A member collider's pose in the parent's frame; `toParent` (the inverse of the parent's
    // pose) is worked out on first need and kept for the other colliders.
    btTransform ChildPose(const Collider& collider, const Transform& member, bool unscaled,
                          std::optional<btTransform>& toParent) const;
    // Re-places one member's colliders in the compound.
    void PlaceChildren(size_t member, bool unscaled, std::optional<btTransform>& toParent);

    const Transform* _parent;
    btDiscreteDynamicsWorld& _world;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<LimbCompound> _compound;
    std::vector<Rigidbody*> _members;
    // Each member's local pose the compound was last placed from, in member order.
    std::vector<Placed> _placedMembers;
    // Compound children in order, and the member each belongs to.
    std::vector<Collider*> _colliders;
    std::vector<size_t> _owner;
    Placed _placedParent{};
    // The parent's change stamp when the compound was last placed.
    uint64_t _parentStamp = 0;
    bool _changed = true;
};

}  // namespace engine
