#include "engine/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <new>
#include <optional>

namespace engine {

namespace {

// Depth given to the one point that marks an overlap; triggers count points at or below zero.
constexpr btScalar OVERLAP_DEPTH = -1e-3f;
// How far from touching two boxes must be for their closed forms to answer: closer cases are
// left to the search, whose answer there a rounding error could turn.
constexpr btScalar BOX_CLEARANCE = 1e-3f;

// Distance from a point to the box without its rounding margin.
btScalar DistanceToCore(const btBoxShape& box, const btTransform& pose, const btVector3& point) {
    const btVector3 local = pose.invXform(point);
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const btVector3 outside(std::max(btFabs(local.x()) - half.x(), btScalar(0)),
                            std::max(btFabs(local.y()) - half.y(), btScalar(0)),
                            std::max(btFabs(local.z()) - half.z(), btScalar(0)));
    return outside.length();
}

// Shapes whose own origin lies in their core (the shape without its margin).
bool CentredOnOrigin(const btConvexShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// Settles the overlap of a shape with a box where a closed form can; nothing otherwise.
std::optional<bool> OverlapWithBox(const btConvexShape& shape, const btTransform& pose,
                                   const btConvexShape& other, const btTransform& otherPose) {
    if (other.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const auto& box = static_cast<const btBoxShape&>(other);
    // A sphere's core is its centre and its margin its radius.
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return DistanceToCore(box, otherPose, pose.getOrigin()) <= shape.getMargin() + box.getMargin();
    if (CentredOnOrigin(shape) && DistanceToCore(box, otherPose, pose.getOrigin()) == btScalar(0))
        return true;
    btVector3 centre;
    btScalar radius;
    shape.getBoundingSphere(centre, radius);
    if (DistanceToCore(box, otherPose, pose * centre) > radius + box.getMargin()) return false;
    return std::nullopt;
}

// Some corner of `a`'s core lies in `b`'s core, clear of its faces: the cores share a point.
bool CornerInside(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                  const btTransform& poseB) {
    const btTransform relative = poseB.inverseTimes(poseA);
    const btMatrix3x3& turn = relative.getBasis();
    const btVector3& half = a.getHalfExtentsWithoutMargin();
    const btVector3 room =
        b.getHalfExtentsWithoutMargin() - btVector3(BOX_CLEARANCE, BOX_CLEARANCE, BOX_CLEARANCE);
    const btVector3 edges[3] = {turn.getColumn(0) * half.x(), turn.getColumn(1) * half.y(),
                                turn.getColumn(2) * half.z()};
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 point = relative.getOrigin() + ((corner & 1) ? edges[0] : -edges[0]) +
                                ((corner & 2) ? edges[1] : -edges[1]) + ((corner & 4) ? edges[2] : -edges[2]);
        if (btFabs(point.x()) <= room.x() && btFabs(point.y()) <= room.y() && btFabs(point.z()) <= room.z())
            return true;
    }
    return false;
}

// Along some face normal of either box, `a`'s core and `b`'s lie farther apart than `gap`.
bool FacesApart(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB,
                btScalar gap) {
    const btTransform relative = poseB.inverseTimes(poseA);
    const btMatrix3x3& basis = relative.getBasis();
    const btVector3& offset = relative.getOrigin();
    const btVector3& halfA = a.getHalfExtentsWithoutMargin();
    const btVector3& halfB = b.getHalfExtentsWithoutMargin();
    const btVector3 axesA[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
    const btVector3 axesB[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    const auto apart = [&](const btVector3& axis) {
        btScalar reachA = 0;
        btScalar reachB = 0;
        for (int i = 0; i < 3; ++i) {
            reachA += btFabs(axis.dot(axesA[i])) * halfA[i];
            reachB += btFabs(axis[i]) * halfB[i];
        }
        return btFabs(axis.dot(offset)) - reachA - reachB > gap;
    };
    for (int i = 0; i < 3; ++i) {
        if (apart(axesB[i]) || apart(axesA[i])) return true;
    }
    return false;
}

// Two boxes: a corner of either core inside the other, or a face that parts them by more than
// the margins, settles it. Cores closer than the margins are left to the search even where a
// corner tells they are within them: the search overstates such gaps, and its answer stands.
std::optional<bool> BoxesOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                                 const btTransform& poseB) {
    if (a.getShapeType() != BOX_SHAPE_PROXYTYPE || b.getShapeType() != BOX_SHAPE_PROXYTYPE)
        return std::nullopt;
    const auto& boxA = static_cast<const btBoxShape&>(a);
    const auto& boxB = static_cast<const btBoxShape&>(b);
    if (CornerInside(boxA, poseA, boxB, poseB) || CornerInside(boxB, poseB, boxA, poseA)) return true;
    if (FacesApart(boxA, poseA, boxB, poseB, a.getMargin() + b.getMargin() + BOX_CLEARANCE)) return false;
    return std::nullopt;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(btPersistentManifold* shared,
                                                 const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b), _manifold(shared) {
    if (!_manifold && m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject())) {
        _manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        _ownManifold = true;
    }
}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (_ownManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    if (!_manifold) return;
    result->setPersistentManifold(_manifold);
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    if (!Overlap(*shapeA, poseA, *shapeB, poseB)) {
        if (_ownManifold) _manifold->clearManifold();
        return;
    }
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    const btVector3 normal = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
    const btVector3 middle = (poseA.getOrigin() + poseB.getOrigin()) * 0.5f;
    if (_ownManifold && _manifold->getNumContacts() == 1) {
        // A lasting overlap moves its one point along instead of building it anew each step.
        btManifoldPoint& point = _manifold->getContactPoint(0);
        point.m_normalWorldOnB = _manifold->getBody0() == a->getCollisionObject() ? normal : -normal;
        point.m_positionWorldOnB = middle;
        point.m_positionWorldOnA = middle + point.m_normalWorldOnB * OVERLAP_DEPTH;
        point.m_distance1 = OVERLAP_DEPTH;
        return;
    }
    if (_ownManifold) _manifold->clearManifold();
    result->addContactPoint(normal, middle, OVERLAP_DEPTH);
}

bool TriggerOverlapAlgorithm::Overlap(const btConvexShape& a, const btTransform& poseA,
                                      const btConvexShape& b, const btTransform& poseB) {
    std::optional<bool> settled = OverlapWithBox(a, poseA, b, poseB);
    if (!settled) settled = OverlapWithBox(b, poseB, a, poseA);
    if (!settled) settled = BoxesOverlap(a, poseA, b, poseB);
    if (settled) return *settled;
    btGjkEpaSolver2::sResults closest;
    // The search runs on the shapes without their rounding margins, which it adds back here.
    const bool apart =
        btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), closest) &&
        closest.distance > a.getMargin() + b.getMargin();
    return !apart;
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold && _ownManifold) manifolds.push_back(_manifold);
}

btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(info.m_manifold, info, a, b);
}

}  // namespace engine
