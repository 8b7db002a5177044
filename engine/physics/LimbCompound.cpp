#include "engine/physics/LimbCompound.h"

#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

// Beyond this many missed moves the tree catches up at once.
constexpr int MOST_MOVES = 16;

}  // namespace

bool LimbCompound::Defers() {
    if (_defers < 0) {
        // Casts meet boxes and spheres in closed form, part by part; anything else goes through
        // Bullet's own walk of the tree.
        _defers = m_dynamicAabbTree != nullptr;
        for (int i = 0; i < getNumChildShapes(); ++i) {
            if (!ShapeGeometry::HasRayEntry(*getChildShape(i))) _defers = 0;
        }
    }
    return _defers == 1;
}

void LimbCompound::MakeRoom() {
    _boxes.reserve(getNumChildShapes());
    _moves.reserve(MOST_MOVES);
}

void LimbCompound::MoveChild(int index, const btTransform& pose) {
    if (!Defers()) {
        updateChildTransform(index, pose, false);
        return;
    }
    if (_boxes.size() == 0) {
        for (int i = 0; i < getNumChildShapes(); ++i) _boxes.push_back(m_children[i].m_node->volume);
    }
    m_children[index].m_transform = pose;
    btVector3 min, max;
    m_children[index].m_childShape->getAabb(pose, min, max);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    _boxes[index] = bounds;
    // Taking a leaf out and putting it back restores the rest of the tree as it was, so a
    // child's second move straight after its first leaves the tree as the second alone would.
    if (_moves.size() > 0 && _moves[_moves.size() - 1].Child == index) {
        _moves[_moves.size() - 1].Bounds = bounds;
        return;
    }
    if (_moves.size() == MOST_MOVES) Settle();
    _moves.push_back({index, bounds});
}

void LimbCompound::Settle() {
    for (int i = 0; i < _moves.size(); ++i) {
        m_dynamicAabbTree->update(m_children[_moves[i].Child].m_node, _moves[i].Bounds);
    }
    // Keeps the room.
    _moves.resize(0);
}

void LimbCompound::FitToChildren() {
    const btDbvt* tree = getDynamicAabbTree();
    if (!tree || !tree->m_root) {
        recalculateLocalAabb();
        return;
    }
    if (_moves.size() == 0) {
        // Every inner node of the tree is the exact merge of its two children.
        m_localAabbMin = tree->m_root->volume.Mins();
        m_localAabbMax = tree->m_root->volume.Maxs();
        return;
    }
    btDbvtVolume box = _boxes[0];
    for (int i = 1; i < _boxes.size(); ++i) Merge(box, _boxes[i], box);
    m_localAabbMin = box.Mins();
    m_localAabbMax = box.Maxs();
}

}  // namespace engine
