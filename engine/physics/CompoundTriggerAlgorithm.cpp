#include "engine/physics/CompoundTriggerAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace engine {

namespace {

// How far inside the box's core a part must stay, or how far clear of the box's bounds: well
// beyond rounding, so a part the exact test would find on the edge always takes that test.
constexpr btScalar CORE_CLEARANCE = 1e-2f;
// Parts noted one bit each.
constexpr int MOST_PARTS = 32;

// Parts whose origin lies in their own core: inside a box's core, such a part overlaps it.
bool CentredOnOrigin(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool InsideCore(const btVector3& point, const btVector3& core) {
    for (int axis = 0; axis < 3; ++axis) {
        if (btFabs(point[axis]) > core[axis] - CORE_CLEARANCE) return false;
    }
    return true;
}

// The boxes are apart along some axis by more than the clearance.
bool ClearOf(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    for (int axis = 0; axis < 3; ++axis) {
        if (minA[axis] > maxB[axis] + CORE_CLEARANCE || minB[axis] > maxA[axis] + CORE_CLEARANCE) return true;
    }
    return false;
}

}  // namespace

CompoundTriggerAlgorithm::CompoundTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b, bool swapped)
    : btCompoundCollisionAlgorithm(info, a, b, swapped) {}

bool CompoundTriggerAlgorithm::Handles(const btCollisionShape& a, const btCollisionShape& b, bool& swapped) {
    swapped = b.isCompound();
    const btCollisionShape& compound = swapped ? b : a;
    const btCollisionShape& other = swapped ? a : b;
    return compound.isCompound() && other.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

void CompoundTriggerAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                                const btCollisionObjectWrapper* b,
                                                const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* compound = m_isSwapped ? b : a;
    const btCollisionObjectWrapper* box = m_isSwapped ? a : b;
    const auto& shape = static_cast<const btCompoundShape&>(*compound->getCollisionShape());
    if (_notedShape == &shape && shape.getUpdateRevision() == m_compoundShapeRevision &&
        Unchanged(compound, box))
        return;
    btCompoundCollisionAlgorithm::processCollision(a, b, info, result);
    _notedShape = Note(shape) ? &shape : nullptr;
}

bool CompoundTriggerAlgorithm::Unchanged(const btCollisionObjectWrapper* compound,
                                         const btCollisionObjectWrapper* box) const {
    const auto& shape = static_cast<const btCompoundShape&>(*compound->getCollisionShape());
    const auto& boxShape = static_cast<const btBoxShape&>(*box->getCollisionShape());
    const btVector3& core = boxShape.getHalfExtentsWithoutMargin();
    const btTransform relative = box->getWorldTransform().inverseTimes(compound->getWorldTransform());
    // Most often the whole compound stands inside: one test for all its parts.
    if (_clearParts == 0 && WhollyInside(shape, relative, core)) return true;
    btVector3 boxMin;
    btVector3 boxMax;
    boxShape.getAabb(box->getWorldTransform(), boxMin, boxMax);
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
        const btTransform& child = shape.getChildTransform(i);
        if ((_clearParts >> i & 1u) == 0) {
            // The part's origin, in the trigger's frame, inside the core: it still overlaps.
            if (!InsideCore(relative * child.getOrigin(), core)) return false;
            continue;
        }
        // The part's bounds as Bullet's walk would take them, clear of the box's.
        btVector3 partMin;
        btVector3 partMax;
        shape.getChildShape(i)->getAabb(compound->getWorldTransform() * child, partMin, partMax);
        if (!ClearOf(partMin, partMax, boxMin, boxMax)) return false;
    }
    return true;
}

bool CompoundTriggerAlgorithm::WhollyInside(const btCompoundShape& shape, const btTransform& relative,
                                            const btVector3& core) {
    // The compound's box, taken into the trigger's frame, against the trigger's core.
    btVector3 localMin;
    btVector3 localMax;
    shape.getAabb(btTransform::getIdentity(), localMin, localMax);
    const btVector3 centre = relative * ((localMin + localMax) * 0.5f);
    const btVector3 half = (localMax - localMin) * 0.5f;
    const btMatrix3x3 turn = relative.getBasis().absolute();
    const btVector3 reach(turn[0].dot(half), turn[1].dot(half), turn[2].dot(half));
    for (int axis = 0; axis < 3; ++axis) {
        if (btFabs(centre[axis]) + reach[axis] > core[axis] - CORE_CLEARANCE) return false;
    }
    return true;
}

bool CompoundTriggerAlgorithm::Note(const btCompoundShape& shape) {
    const int parts = shape.getNumChildShapes();
    if (shape.getUpdateRevision() != m_compoundShapeRevision || m_childCollisionAlgorithms.size() != parts ||
        parts > MOST_PARTS)
        return false;
    _clearParts = 0;
    for (int i = 0; i < parts; ++i) {
        btCollisionAlgorithm* part = m_childCollisionAlgorithms[i];
        if (!part) {
            // No test of its own: the walk found it clear of the trigger's bounds.
            _clearParts |= 1u << i;
            continue;
        }
        if (!CentredOnOrigin(*shape.getChildShape(i))) return false;
        _partManifolds.resize(0);
        part->getAllContactManifolds(_partManifolds);
        // The part's overlap test keeps one point at a negative depth while it overlaps.
        if (_partManifolds.size() != 1 || _partManifolds[0]->getNumContacts() != 1 ||
            _partManifolds[0]->getContactPoint(0).getDistance() > 0)
            return false;
    }
    return true;
}

btCollisionAlgorithm* CompoundTriggerAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    bool swapped = false;
    Handles(*a->getCollisionShape(), *b->getCollisionShape(), swapped);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundTriggerAlgorithm));
    return new (memory) CompoundTriggerAlgorithm(info, a, b, swapped);
}

}  // namespace engine
