#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// A compound with Bullet's child tree whose box is taken from its children's boxes, and whose
// tree follows the children's moves only when something is about to walk it: a fighter's limbs
// move every step, while pairs and casts that walk the tree meet it a few steps in a hundred.
// Settling replays the moves the tree missed in the order they were made (a child's moves one
// after another reduce to its last), so the tree ends as Bullet's own updates would leave it.
// Compounds with a part that casts cannot meet in closed form keep their tree up to date.
class LimbCompound final : public btCompoundShape {
public:
    LimbCompound() : btCompoundShape(true) {}

    // Takes the room for held-back moves once the children are in, from Bullet's pools like the
    // rest of the compound: steps take no heap block.
    void MakeRoom();
    // Places a child as updateChildTransform does.
    void MoveChild(int index, const btTransform& pose);
    // Brings the child tree up to date with the moves made so far.
    void Settle();
    // The compound's box: the union of its children's, as the root of a settled tree holds it.
    void FitToChildren();

private:
    struct Move {
        int Child;
        btDbvtVolume Bounds;
    };
    bool Defers();

    btAlignedObjectArray<Move> _moves;
    // Each child's box in the compound's frame, once a move was deferred.
    btAlignedObjectArray<btDbvtVolume> _boxes;
    int _defers = -1;
};

}  // namespace engine
