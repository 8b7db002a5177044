#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <cstdint>

class btCompoundShape;

namespace engine {

// A compound body against a box trigger. After each walk over the parts it notes how each part
// stood: overlapping the trigger with its origin inside the box's core, or clear of the box with
// no test of its own. While every part stays clearly so, nothing can enter or leave and the walk
// would change nothing: the step keeps the parts' overlap points as they are instead of walking
// the parts. A fighter crossing a wide trigger zone, or standing at its edge, is most of its life
// in that case. Otherwise Bullet's compound test runs as usual, each part through the trigger's
// own overlap test.
class CompoundTriggerAlgorithm final : public btCompoundCollisionAlgorithm {
public:
    CompoundTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                             const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                             bool swapped);

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // Whether a pair of these shapes, one of them a trigger, takes this algorithm; the compound
    // comes first unless `swapped`.
    static bool Handles(const btCollisionShape& a, const btCollisionShape& b, bool& swapped);

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    // Every part stands as the last walk left it, clear of any boundary.
    bool Unchanged(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* box) const;
    // The whole compound's box lies inside the trigger's core.
    static bool WhollyInside(const btCompoundShape& shape, const btTransform& relative,
                             const btVector3& core);
    // After a walk: notes each part's standing; false when some part is neither inside nor clear.
    bool Note(const btCompoundShape& shape);

    // The compound the parts' standing was noted for, or nullptr when it could not be.
    const btCompoundShape* _notedShape = nullptr;
    // Parts clear of the trigger, one bit each; the others overlap it.
    uint32_t _clearParts = 0;
    // One part's manifolds while they are read; kept for its room.
    btManifoldArray _partManifolds;
};

}  // namespace engine
