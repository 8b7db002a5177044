/*
 * Gathers the colliders of several rigid bodies under one parent into a single kinematic compound
 * and keeps it in place. Adding or removing a member only marks the assembly as changed; Rebuild
 * then makes a new compound and records the poses it was built from. Follow compares the current
 * poses with those records and moves just what differs: children for a member, the whole body for
 * the parent. Members and colliders are borrowed, while the body and compound are owned here.
 */
#include "engine/physics/KinematicAssembly.h"

#include <algorithm>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/LimbCompound.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

KinematicAssembly::KinematicAssembly(const Transform& parent, btDiscreteDynamicsWorld& world)
    : _parent(&parent), _world(world) {}

KinematicAssembly::~KinematicAssembly() {
    if (_body && _body->isInWorld()) _world.removeRigidBody(_body.get());
}

void KinematicAssembly::Add(Rigidbody& member) {
    _members.push_back(&member);
    _changed = true;
}

void KinematicAssembly::Remove(Rigidbody& member) {
    _members.erase(std::remove(_members.begin(), _members.end(), &member), _members.end());
    _changed = true;
}

void KinematicAssembly::Retire() {
    // The world points at the body and the body at the compound, so they go in that order.
    if (_body && _body->isInWorld()) _world.removeRigidBody(_body.get());
    _body.reset();
    _compound.reset();
    _members.clear();
    _placedMembers.clear();
    _colliders.clear();
    _owner.clear();
}

void KinematicAssembly::Reset(const Transform& parent) {
    Retire();
    _parent = &parent;
    _placedParent = {};
    _parentStamp = 0;
    _changed = true;
}

btTransform KinematicAssembly::ParentPose() const {
    return MakeTransform(_parent->Position(), _parent->Rotation());
}

void KinematicAssembly::Rebuild(int group, int mask) {
    // Leaving the world drops the pairs and contacts cached for the old shape, and lets the body
    // return with a new group and mask.
    if (_body && _body->isInWorld()) _world.removeRigidBody(_body.get());
    _changed = false;
    auto compound = std::make_unique<LimbCompound>();
    _colliders.clear();
    _owner.clear();
    _placedMembers.clear();
    const bool unscaled = Unscaled();
    std::optional<btTransform> toParent;
    for (size_t m = 0; m < _members.size(); ++m) {
        const Transform* own = _members[m]->GetTransform();
        // Recorded even for a member without colliders, so that this list keeps the same indices
        // as the members.
        _placedMembers.push_back({own->LocalPosition(), own->LocalRotation()});
        for (Collider* collider : _members[m]->_colliders) {
            compound->addChildShape(ChildPose(*collider, *own, unscaled, toParent),
                                    const_cast<btCollisionShape*>(BodyLink::Shape(*collider)));
            // Child i of the compound, collider i and owner i belong together: members with two
            // and one colliders give owners 0, 0, 1.
            _colliders.push_back(collider);
            _owner.push_back(m);
        }
    }
    if (!_body) {
        // Zero mass means forces cannot move the body, and with no motion state its pose comes
        // from PlaceBody alone.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, compound.get());
        info.m_friction = BodyLink::FRICTION;
        _body = std::make_unique<btRigidBody>(info);
        BodyLink::Tag(*_body, *this);
        _body->setCollisionFlags(_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        _body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The old compound is still alive here; it is freed below, after the body has stopped
        // pointing at it.
        _body->setCollisionShape(compound.get());
    }
    compound->MakeRoom();
    _compound = std::move(compound);
    PlaceBody({_parent->Position(), _parent->Rotation()});
    // An empty compound stays out of the world, and Follow then returns early.
    if (!_colliders.empty()) _world.addRigidBody(_body.get(), group, mask);
}

void KinematicAssembly::PlaceBody(const Placed& parent) {
    _placedParent = parent;
    _parentStamp = _parent->WorldChangeStamp();
    // Like a kinematic body following its transform, the compound jumps to the new pose.
    const btTransform pose = MakeTransform(parent.Position, parent.Rotation);
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
}

bool KinematicAssembly::Unscaled() const {
    // The comparison is exact: even a scale of 1.0001 takes the longer way through world poses.
    return _parent->LossyScale() == Vector3(1.0f);
}

btTransform KinematicAssembly::ChildPose(const Collider& collider, const Transform& member, bool unscaled,
                                         std::optional<btTransform>& toParent) const {
    // Members hang directly below the parent, so under an unscaled parent the pose of a collider
    // on the member itself is its local pose: no world pose built and taken back into the frame.
    if (unscaled && collider.GetTransform() == &member) return BodyLink::LocalShapePose(collider);
    if (!toParent) toParent = ParentPose().inverse();
    // With no rotation, a parent at x = 10 and a shape at x = 12 give a child at x = 2.
    return *toParent * BodyLink::PlacedShapePose(collider);
}

void KinematicAssembly::PlaceChildren(size_t member, bool unscaled, std::optional<btTransform>& toParent) {
    const Transform& own = *_members[member]->GetTransform();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        if (_owner[i] != member) continue;
        _compound->MoveChild(static_cast<int>(i), ChildPose(*_colliders[i], own, unscaled, toParent));
    }
}

// Needs a Rebuild after members change, since the recorded poses are read by member index.
void KinematicAssembly::Follow() {
    if (!_body || !_body->isInWorld()) return;
    const uint64_t parentStamp = _parent->WorldChangeStamp();
    std::optional<bool> unscaled;
    std::optional<btTransform> toParent;
    bool moved = false;
    for (size_t m = 0; m < _members.size(); ++m) {
        const Transform* own = _members[m]->GetTransform();
        Placed& placed = _placedMembers[m];
        if (own->LocalPosition() == placed.Position && own->LocalRotation() == placed.Rotation) continue;
        placed = {own->LocalPosition(), own->LocalRotation()};
        if (!unscaled) unscaled = Unscaled();
        PlaceChildren(m, *unscaled, toParent);
        moved = true;
    }
    // Done once after all members have moved, as the box covers every child.
    if (moved) _compound->FitToChildren();
    // Nothing above the members moved: the compound stays where it is.
    if (parentStamp != _parentStamp) {
        const Placed parent{_parent->Position(), _parent->Rotation()};
        if (parent.Position != _placedParent.Position || parent.Rotation != _placedParent.Rotation) {
            PlaceBody(parent);
            moved = true;
        } else {
            // The stamp changed but the pose did not; noting it spares the next call the
            // comparison.
            _parentStamp = parentStamp;
        }
    }
    // A compound that stayed put sleeps: the step then skips its box. Moving wakes it before the
    // step, so its box and its contacts follow at once.
    _body->forceActivationState(moved ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void KinematicAssembly::SettleTree() {
    if (_compound) _compound->Settle();
}

btTransform KinematicAssembly::ShapeTransform(const Collider& collider) const {
    const auto at = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (at == _colliders.end() || !_body) return btTransform::getIdentity();
    // Child poses are current even while the tree has moves waiting, so no settling is needed
    // here.
    return _body->getWorldTransform() *
           _compound->getChildTransform(static_cast<int>(at - _colliders.begin()));
}

}  // namespace engine
