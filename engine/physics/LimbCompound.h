#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// A compound with Bullet's child tree whose box is taken from that tree: the tree already holds
// each child's box after updateChildTransform, so re-fitting after children moved needs no second
// pass over the children's shapes. The box is the same union recalculateLocalAabb forms.
class LimbCompound final : public btCompoundShape {
public:
    LimbCompound() : btCompoundShape(true) {}

    void FitToChildren();
};

}  // namespace engine
