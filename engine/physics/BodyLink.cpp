/*
 * Tagging stores a pointer and a type number on a Bullet object, and the lookups trust that number
 * when they cast the pointer back. The pose functions work between three frames: the game
 * object's, the simulated body's and the collider shape's. A body's collider list and its
 * compound's children are matched by index, so both must keep the same order.
 */
#include "engine/physics/BodyLink.h"

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BodyLink::Tag(btCollisionObject& object, Rigidbody& body) {
    object.setUserPointer(&body);
    object.setUserIndex(BODY_TAG);
}

void BodyLink::Tag(btCollisionObject& object, KinematicAssembly& assembly) {
    object.setUserPointer(&assembly);
    object.setUserIndex(ASSEMBLY_TAG);
}

// The pointer is stored as a Collider, not as its concrete class, because the lookup casts the
// untyped pointer straight back to Collider.
void BodyLink::Tag(btCollisionObject& object, Collider& collider) {
    object.setUserPointer(&collider);
    object.setUserIndex(COLLIDER_TAG);
}

Collider* BodyLink::OfHit(const btCollisionObject* object, int childIndex) {
    if (Rigidbody* body = BodyOf(object)) {
        const auto& colliders = body->_colliders;
        // An index outside the list, such as -1 for a shape that is no compound, falls through to
        // the next line, which answers only when a single collider leaves no doubt.
        if (childIndex >= 0 && childIndex < static_cast<int>(colliders.size())) return colliders[childIndex];
        return colliders.size() == 1 ? colliders.front() : nullptr;
    }
    if (const KinematicAssembly* assembly = AssemblyOf(object)) {
        const auto& colliders = assembly->Colliders();
        return childIndex >= 0 && childIndex < static_cast<int>(colliders.size()) ? colliders[childIndex]
                                                                                  : nullptr;
    }
    return OwnerOf(object);
}

btTransform BodyLink::ShapeTransform(const Collider& collider) {
    if (collider._object) return collider._object->getWorldTransform();
    const Rigidbody* body = collider._rigidbody;
    // The assembly is asked before the body's own Bullet object, since a body that belongs to one
    // has its shapes placed there.
    if (body && body->_assembly) return body->_assembly->ShapeTransform(collider);
    if (!body || !body->_body) return btTransform::getIdentity();
    // Without a compound the shape sits directly in the body's frame, so no child transform is
    // applied.
    if (!body->_compound) return body->_body->getWorldTransform();
    const auto& colliders = body->_colliders;
    for (size_t i = 0; i < colliders.size() && static_cast<int>(i) < body->_compound->getNumChildShapes();
         ++i) {
        if (colliders[i] == &collider) {
            return body->_body->getWorldTransform() * body->_compound->getChildTransform(static_cast<int>(i));
        }
    }
    return btTransform::getIdentity();
}

btTransform BodyLink::Offset(const Rigidbody& body) {
    return MakeTransform(body._offsetPosition, body._offsetRotation);
}

btTransform BodyLink::ObjectPose(const Rigidbody& body) {
    if (!HasOffset(body)) return body._body->getWorldTransform();
    // The body's pose is the object's pose times the offset, so the inverse goes on the right.
    // With an unrotated offset of (0, 1, 0), a body at (0, 5, 0) puts its object at (0, 4, 0).
    return body._body->getWorldTransform() * Offset(body).inverse();
}

btTransform BodyLink::ShapePose(const Collider& collider, const Vector3& position, const Quaternion& rotation,
                                const Vector3& scale) {
    // The centre is scaled before it is rotated, because scale acts along the local axes. Centre
    // (0, 1, 0) at scale 2 and position (3, 0, 0), unrotated, gives (3, 2, 0).
    return MakeTransform(position + rotation * (collider.Center * scale), rotation);
}

btTransform BodyLink::PlacedShapePose(const Collider& collider) {
    const Transform* transform = collider.GetTransform();
    return ShapePose(collider, transform->Position(), transform->Rotation(), collider._builtScale);
}

btTransform BodyLink::LocalShapePose(const Collider& collider) {
    const Transform* transform = collider.GetTransform();
    return ShapePose(collider, transform->LocalPosition(), transform->LocalRotation(), collider._builtScale);
}

btCollisionObject* BodyLink::SimulationObject(const Collider& collider) {
    if (collider._object) return collider._object.get();
    const Rigidbody* body = collider._rigidbody;
    if (!body) return nullptr;
    return body->_assembly ? body->_assembly->Body() : body->_body.get();
}

Vector3 BodyLink::StepStartVelocity(const Collider& collider) {
    return collider._rigidbody ? collider._rigidbody->_stepStartVelocity : Vector3(0.0f);
}

}  // namespace engine
