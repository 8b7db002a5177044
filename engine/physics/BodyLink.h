#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicAssembly.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Finds the engine's colliders and bodies behind Bullet's objects and shapes. Every leaf shape
// points at its collider; a simulation object points at its rigid body, at the kinematic assembly
// it stands for, or at the collider that owns it.
class BodyLink {
public:
    // Every simulated surface's friction.
    static constexpr float FRICTION = 0.6f;

    static void Tag(btCollisionObject& object, Rigidbody& body);
    static void Tag(btCollisionObject& object, KinematicAssembly& assembly);
    static void Tag(btCollisionObject& object, Collider& collider);

    // Asked for every pair and contact of every step: kept inline.
    static Rigidbody* BodyOf(const btCollisionObject* object) {
        return object && object->getUserIndex() == BODY_TAG
                   ? static_cast<Rigidbody*>(object->getUserPointer())
                   : nullptr;
    }
    static KinematicAssembly* AssemblyOf(const btCollisionObject* object) {
        return object && object->getUserIndex() == ASSEMBLY_TAG
                   ? static_cast<KinematicAssembly*>(object->getUserPointer())
                   : nullptr;
    }
    static Collider* OwnerOf(const btCollisionObject* object) {
        return object && object->getUserIndex() == COLLIDER_TAG
                   ? static_cast<Collider*>(object->getUserPointer())
                   : nullptr;
    }
    static Collider* OfShape(const btCollisionShape* shape) {
        return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
    }
    // The collider that was struck: for compound bodies `childIndex` picks the child.
    static Collider* OfHit(const btCollisionObject* object, int childIndex);

    // Some collider of the object passes the test.
    template <class Test>
    static bool AnyCollider(const btCollisionObject* object, Test&& test);

    // A rigid body moves the object (dynamic, kinematic, or a trigger riding on a body).
    static bool Simulated(const btCollisionObject* object) {
        if (BodyOf(object) || AssemblyOf(object)) return true;
        const Collider* owner = OwnerOf(object);
        return owner && owner->_rigidbody;
    }
    static bool Dynamic(const btCollisionObject* object) {
        return BodyOf(object) && !object->isStaticOrKinematicObject();
    }
    static bool Trigger(const btCollisionObject* object) {
        const Collider* owner = OwnerOf(object);
        return owner && owner->_builtTrigger;
    }

    // An assembly's child tree is brought up to date before a pair or a cast walks it.
    static void SettleTree(const btCollisionObject* object) {
        if (KinematicAssembly* assembly = AssemblyOf(object)) assembly->SettleTree();
    }

    // World placement of the collider's shape; identity when it is not built.
    static btTransform ShapeTransform(const Collider& collider);
    // Pose of a collider's shape: the object's pose moved by the scaled centre.
    static btTransform ShapePose(const Collider& collider, const Vector3& position,
                                 const Quaternion& rotation, const Vector3& scale);
    // The shape's pose from the collider's transform now, at the scale it was built for.
    static btTransform PlacedShapePose(const Collider& collider);
    // The same in the parent's frame, from the transform's local pose.
    static btTransform LocalShapePose(const Collider& collider);
    // The body's frame in its object's frame.
    static btTransform Offset(const Rigidbody& body);
    // The body's frame is not its object's: most bodies (bullets, limbs) have their shape on the
    // object's origin, and their poses carry over as they are.
    static bool HasOffset(const Rigidbody& body) {
        return body._offsetPosition != Vector3(0.0f) || body._offsetRotation != QuaternionIdentity();
    }
    // The object's pose from the simulated body's.
    static btTransform ObjectPose(const Rigidbody& body);
    static const btCollisionShape* Shape(const Collider& collider) { return collider._shape.get(); }
    // The simulation object the collider's shape lives in, or nullptr.
    static btCollisionObject* SimulationObject(const Collider& collider);
    static Vector3 StepStartVelocity(const Collider& collider);
    // The body the collider is attached to, without bringing pending changes in.
    static Rigidbody* AttachedBody(const Collider& collider) { return collider._rigidbody; }
    static bool IsDynamicBody(const Rigidbody& body) { return body._body && !body._applied.IsKinematic; }
    // The body's own Bullet body while it is in the simulation (not in an assembly), or nullptr.
    static btRigidBody* OwnBody(const Rigidbody& body) { return body._inWorld ? body._body.get() : nullptr; }
    // The body's Bullet body while it falls in the cosmetic world, or nullptr.
    static btRigidBody* CosmeticBody(const Rigidbody& body) {
        return body._cosmetic ? body._body.get() : nullptr;
    }

private:
    static constexpr int BODY_TAG = 1;
    static constexpr int COLLIDER_TAG = 2;
    static constexpr int ASSEMBLY_TAG = 3;
};

template <class Test>
bool BodyLink::AnyCollider(const btCollisionObject* object, Test&& test) {
    if (Rigidbody* body = BodyOf(object)) {
        for (Collider* collider : body->_colliders) {
            if (test(*collider)) return true;
        }
        return false;
    }
    if (const KinematicAssembly* assembly = AssemblyOf(object)) {
        for (Collider* collider : assembly->Colliders()) {
            if (test(*collider)) return true;
        }
        return false;
    }
    Collider* owner = OwnerOf(object);
    return owner && test(*owner);
}

}  // namespace engine
