/*
 * Implements the rigid body component as a front for a Bullet body that may not exist yet. Reads
 * and writes first go through LiveBody, which lets the world bring pending changes in; without a
 * Bullet body, velocities fall back to stored members and poses to the transform, while forces are
 * dropped. The force methods turn their input into a world-space vector and end in ApplyCentral,
 * the one place that interprets ForceMode.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Defined here because the header only forward-declares the Bullet types, and destroying the
// unique_ptr members needs them complete.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Enlist(*this);
}

void Rigidbody::OnDisable() {
    // Leaves through the world the body is in, which need not be the current one; a body without a
    // world has nothing to leave.
    if (_world) _world->Delist(*this);
}

btRigidBody* Rigidbody::LiveBody() const {
    // Setting a field and then reading the body would otherwise see the old state. This const call
    // can therefore make the world rebuild.
    if (_world && _dirty) _world->BuildPending();
    return _body.get();
}

Vector3 Rigidbody::Velocity() const {
    const btRigidBody* body = LiveBody();
    return body ? FromBullet(body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (btRigidBody* body = LiveBody()) {
        // Bullet's setter ignores the linear factor, so frozen axes are masked here: (3, 5, 2)
        // with factor (1, 0, 1) becomes (3, 0, 2).
        body->setLinearVelocity(ToBullet(velocity) * body->getLinearFactor());
        // A sleeping body is not integrated, so without this the new velocity would have no
        // effect.
        body->activate();
    } else {
        _velocity = velocity;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    const btRigidBody* body = LiveBody();
    return body ? FromBullet(body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (btRigidBody* body = LiveBody()) {
        body->setAngularVelocity(ToBullet(velocity) * body->getAngularFactor());
        body->activate();
    } else {
        _angularVelocity = velocity;
    }
}

Vector3 Rigidbody::Position() const {
    // The body can sit at an offset in the object's frame, so its own origin is not the answer.
    return LiveBody() ? FromBullet(BodyLink::ObjectPose(*this).getOrigin()) : GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    return LiveBody() ? FromBullet(BodyLink::ObjectPose(*this).getRotation()) : GetTransform()->Rotation();
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = LiveBody();
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(const Vector3& position) {
    _movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    _moveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    ApplyCentral(force, mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    ApplyCentral(Rotation() * force, mode, true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    ApplyCentral(torque, mode, false);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    ApplyCentral(Rotation() * torque, mode, false);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    const btRigidBody* body = LiveBody();
    if (!body) return;
    ApplyCentral(force, mode, true);
    // The lever arm runs from the centre of mass: a force (0, 0, 10) applied 2 along x gives a
    // torque of (0, -20, 0).
    AddTorque(glm::cross(position - FromBullet(body->getCenterOfMassPosition()), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 position = Position();
    const float distance = glm::length(position - centre);
    if (radius > 0.0f && distance > radius) return;
    // With force 100, radius 10 and distance 4 the push is 60. Distance is taken from the true
    // centre; the lowered one affects the direction alone.
    const float share = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const Vector3 push = Math::Normalize(position - (centre - VECTOR_UP * upwardsModifier));
    ApplyCentral(push * (force * share), mode, true);
}

void Rigidbody::ApplyCentral(const Vector3& vector, ForceMode mode, bool linear) {
    btRigidBody* body = LiveBody();
    if (!body || body->isStaticOrKinematicObject()) return;
    body->activate();
    const btVector3 value = ToBullet(vector);
    if (linear) {
        switch (mode) {
            case ForceMode::Force:
                body->applyCentralForce(value);
                break;
            case ForceMode::Acceleration:
                // Bullet multiplies by the inverse mass again, so the mass cancels out: 10 on a
                // mass of 4 is applied as a force of 40.
                body->applyCentralForce(value / body->getInvMass());
                break;
            case ForceMode::Impulse:
                body->applyCentralImpulse(value);
                break;
            case ForceMode::VelocityChange:
                body->setLinearVelocity(body->getLinearVelocity() + value * body->getLinearFactor());
                break;
        }
        return;
    }
    const btVector3 step = value * body->getAngularFactor();
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(value);
            break;
        case ForceMode::Acceleration:
            // Added directly as one step's worth of velocity, which keeps inertia out of it: 10
            // rad/s² over a 0.02 s step adds 0.2 rad/s.
            body->setAngularVelocity(body->getAngularVelocity() + step * _world->_stepLength);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(value);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + step);
            break;
    }
}

}  // namespace engine
