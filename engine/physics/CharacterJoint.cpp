/*
 * Joins two rigid bodies with a cone-twist constraint while both are in the same Bullet world.
 * Enabling only enlists the joint with the physics world; Engage makes the constraint once the
 * bodies allow it, and Release takes it out again. The constraint refers to both Bullet bodies
 * directly, so it must be released before either is destroyed.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/Transform.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Axes closer to parallel than this leave the swing frame undefined.
constexpr float MIN_AXIS_CROSS = 1e-3f;

}  // namespace

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() {
    PhysicsWorld::Current().Enlist(*this);
}

void CharacterJoint::OnDisable() {
    if (_world) _world->Delist(*this);
}

void CharacterJoint::Start() {
    RequiredParts parts(*this);
    _body = parts.Get<Rigidbody>();
    parts.Need(ConnectedBody, "ConnectedBody");
    // Missing parts end the check here, because Fault compares the two bodies and would take two
    // nulls for the same body.
    if (!parts.AllFound()) return;
    const std::string fault = Fault();
    if (fault.empty()) return;
    Log::Error("CharacterJoint on '" + GetGameObject()->GetName() + "': " + fault + "; it is disabled");
    SetEnabled(false);
}

std::string CharacterJoint::Fault() const {
    if (ConnectedBody.Get() == _body.Get()) return "ConnectedBody is the joint's own body";
    if (glm::length(glm::cross(Axis, SwingAxis)) < MIN_AXIS_CROSS) {
        return "Axis and SwingAxis must be non-zero and not parallel";
    }
    return {};
}

bool CharacterJoint::Holds(const btRigidBody& body) const {
    return _constraint && (&_constraint->getRigidBodyA() == &body || &_constraint->getRigidBodyB() == &body);
}

bool CharacterJoint::Engage(btDiscreteDynamicsWorld& world, btDiscreteDynamicsWorld& cosmetic) {
    if (_constraint) return true;
    // A body may turn dynamic before the joint first starts.
    if (!_body) _body = GetComponent<Rigidbody>();
    const Rigidbody* own = _body.Get();
    const Rigidbody* other = ConnectedBody.Get();
    if (!own || !other) return false;
    // Remembers the pair and the build of each body that was turned down. A missing body or a bad
    // axis returns false without touching this record.
    const auto refuse = [&] {
        _refusedOwn = own;
        _refusedOther = other;
        _ownRebuiltAt = own->_rebuiltAt;
        _otherRebuiltAt = other->_rebuiltAt;
        return false;
    };
    if (own == other) return refuse();
    btRigidBody* a = BodyLink::OwnBody(*own);
    btRigidBody* b = BodyLink::OwnBody(*other);
    btDiscreteDynamicsWorld* holdingIn = &world;
    // The cosmetic world is tried only when neither body is in the main one. With one body in
    // each, a or b stays null and the joint is refused, as a constraint cannot span two worlds.
    if (!a && !b) {
        a = BodyLink::CosmeticBody(*own);
        b = BodyLink::CosmeticBody(*other);
        holdingIn = &cosmetic;
    }
    // At least one body has to be dynamic, or the constraint would have nothing to move.
    if (!a || !b || !(BodyLink::IsDynamicBody(*own) || BodyLink::IsDynamicBody(*other))) return refuse();
    if (!Fault().empty()) return false;

    const Transform& transform = *GetTransform();
    const Vector3 twist = glm::normalize(transform.TransformDirection(Axis));
    // The cross products square up a SwingAxis that is not perpendicular. Axis (1, 0, 0) with
    // SwingAxis (1, 1, 0) gives third (0, 0, 1) and swing (0, 1, 0) on an unrotated object. Fault
    // has already ruled out parallel axes, whose zero cross product could not be normalized.
    const Vector3 third = glm::normalize(glm::cross(twist, transform.TransformDirection(SwingAxis)));
    const Vector3 swing = glm::cross(third, twist);
    // Bullet twists about the frame's x axis and swings about its y (span 2) and z (span 1).
    const btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
    const btTransform joint(basis, ToBullet(transform.TransformPoint(Anchor)));
    // Each body gets the joint frame in its own space, so the pose they have at this moment
    // becomes the one with no swing or twist, from which the limits are measured.
    _constraint = std::make_unique<btConeTwistConstraint>(*a, *b, a->getWorldTransform().inverse() * joint,
                                                          b->getWorldTransform().inverse() * joint);
    _constraint->setLimit(glm::radians(Swing2Limit), glm::radians(Swing1Limit), glm::radians(TwistLimit));
    // Bullet's flag switches collisions between the linked bodies off, hence the negation.
    holdingIn->addConstraint(_constraint.get(), !EnableCollision);
    _holdingIn = holdingIn;
    // A sleeping body would not respond to the new constraint until something else woke it.
    a->activate();
    b->activate();
    return true;
}

void CharacterJoint::Release() {
    if (!_constraint) return;
    // The world holds a bare pointer to the constraint, so it is removed there before being freed,
    // and from the world it was added to.
    _holdingIn->removeConstraint(_constraint.get());
    _constraint.reset();
    _holdingIn = nullptr;
}

}  // namespace engine
