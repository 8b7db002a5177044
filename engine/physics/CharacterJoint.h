#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody.h"

class btConeTwistConstraint;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace engine {

class PhysicsWorld;

// Ties the rigid body on its object to a connected body at an anchor, as a shoulder, hip or neck
// does: the two keep the anchor in common, the body swings away from the joint's axis up to one
// limit about the swing axis and another about the axis square to both, and twists about the
// axis up to a third.
//
// The joint holds only while both bodies are simulated on their own, in the same world (the
// match's or the cosmetic one), and one of them is dynamic.
// Kinematic limbs that an animation carries (in their parent's assembly) are left alone, and a
// ragdoll whose bones turn dynamic holds together from that step on. It takes hold from the pose
// the bodies are in at that moment: the limits are measured from there, so engaging never jerks
// the bodies towards some other pose. The fields are read when the joint takes hold.
class CharacterJoint final : public Behaviour {
public:
    Ref<Rigidbody> ConnectedBody;
    // Where the bodies meet, in the object's local space.
    Vector3 Anchor{0.0f};
    // The twist axis and the first swing axis, in the object's local space; not parallel.
    Vector3 Axis{1.0f, 0.0f, 0.0f};
    Vector3 SwingAxis{0.0f, 1.0f, 0.0f};
    // Degrees either way.
    float TwistLimit = 20.0f;
    float Swing1Limit = 45.0f;
    float Swing2Limit = 45.0f;
    // Whether the two joined bodies still collide with each other.
    bool EnableCollision = false;

    CharacterJoint();
    ~CharacterJoint() override;

    bool IsEngaged() const { return _constraint != nullptr; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // What is wrong with the set-up, or empty when the joint can work.
    std::string Fault() const;
    // Not holding yet, and the bodies changed since they last refused. Asked for every joint
    // every step, so kept inline.
    bool MayEngage() const {
        if (_constraint) return false;
        const Rigidbody* own = _body.Get();
        const Rigidbody* other = ConnectedBody.Get();
        return !own || !other || own != _refusedOwn || other != _refusedOther ||
               own->_rebuiltAt != _ownRebuiltAt || other->_rebuiltAt != _otherRebuiltAt;
    }
    // Takes hold when both bodies allow it, in the world both are in; true when the joint holds.
    bool Engage(btDiscreteDynamicsWorld& world, btDiscreteDynamicsWorld& cosmetic);
    void Release();
    // The joint holds on to this simulated body.
    bool Holds(const btRigidBody& body) const;

    PhysicsWorld* _world = nullptr;
    Ref<Rigidbody> _body;
    std::unique_ptr<btConeTwistConstraint> _constraint;
    btDiscreteDynamicsWorld* _holdingIn = nullptr;
    // The bodies of the last try they refused, as they were built then.
    const Rigidbody* _refusedOwn = nullptr;
    const Rigidbody* _refusedOther = nullptr;
    uint64_t _ownRebuiltAt = 0;
    uint64_t _otherRebuiltAt = 0;
};

}  // namespace engine
