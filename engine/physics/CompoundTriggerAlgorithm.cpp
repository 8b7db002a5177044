#include "engine/physics/CompoundTriggerAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace engine {

namespace {

// How far inside the box's core the compound's box must stay: well beyond rounding, so a part the
// exact test would find on the edge always takes that test.
constexpr btScalar CORE_CLEARANCE = 1e-2f;

// Parts whose origin lies in their own core: inside a box's core, such a part overlaps it.
bool CentredOnOrigin(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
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
    if (_settledShape == &shape && shape.getUpdateRevision() == m_compoundShapeRevision &&
        StaysInside(compound, box))
        return;
    btCompoundCollisionAlgorithm::processCollision(a, b, info, result);
    _settledShape = Settled(shape) ? &shape : nullptr;
}

bool CompoundTriggerAlgorithm::StaysInside(const btCollisionObjectWrapper* compound,
                                           const btCollisionObjectWrapper* box) const {
    const auto& shape = static_cast<const btCompoundShape&>(*compound->getCollisionShape());
    // The compound's box, taken into the trigger's frame, against the trigger's core.
    btVector3 localMin;
    btVector3 localMax;
    shape.getAabb(btTransform::getIdentity(), localMin, localMax);
    const btTransform relative = box->getWorldTransform().inverseTimes(compound->getWorldTransform());
    const btVector3 centre = relative * ((localMin + localMax) * 0.5f);
    const btVector3 half = (localMax - localMin) * 0.5f;
    const btMatrix3x3 turn = relative.getBasis().absolute();
    const btVector3 reach(turn[0].dot(half), turn[1].dot(half), turn[2].dot(half));
    const btVector3& core =
        static_cast<const btBoxShape&>(*box->getCollisionShape()).getHalfExtentsWithoutMargin();
    for (int axis = 0; axis < 3; ++axis) {
        if (btFabs(centre[axis]) + reach[axis] > core[axis] - CORE_CLEARANCE) return false;
    }
    return true;
}

bool CompoundTriggerAlgorithm::Settled(const btCompoundShape& shape) {
    const int parts = shape.getNumChildShapes();
    if (shape.getUpdateRevision() != m_compoundShapeRevision || m_childCollisionAlgorithms.size() != parts)
        return false;
    for (int i = 0; i < parts; ++i) {
        btCollisionAlgorithm* part = m_childCollisionAlgorithms[i];
        if (!part || !CentredOnOrigin(*shape.getChildShape(i))) return false;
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
