#include "engine/physics/LimbCompound.h"

namespace engine {

void LimbCompound::FitToChildren() {
    const btDbvt* tree = getDynamicAabbTree();
    if (!tree || !tree->m_root) {
        recalculateLocalAabb();
        return;
    }
    // Every inner node of the tree is the exact merge of its two children.
    m_localAabbMin = tree->m_root->volume.Mins();
    m_localAabbMax = tree->m_root->volume.Maxs();
}

}  // namespace engine
