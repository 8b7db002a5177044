#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

// The objects of a world as queries walk them: the static level in a box tree of its own, built
// over the whole level at once, and everything else in a short list. The broadphase's own tree
// grows one insertion at a time and mixes the level with what moves, so a ray across a map enters
// many of its loose boxes; its order decides Bullet's pairs, so it is not rebuilt. Statics that
// come or move after a build wait in the list until enough have gathered; one that moves again
// before the next build (a piece of the level that keeps moving) stays there.
class SceneQueryTree {
public:
    struct Node {
        btVector3 Min;
        btVector3 Max;
        // A leaf's first entry, or an inner node's second child (its first follows it).
        int Index = 0;
        // Entries of a leaf; 0 for an inner node.
        int Count = 0;
    };
    struct Entry {
        // Null once the object left the world.
        const btCollisionObject* Object = nullptr;
        btVector3 Min;
        btVector3 Max;
    };

    // Keeps the tree current: told of every object entering or leaving the world, and of
    // static objects placed anew.
    void Added(const btCollisionObject& object);
    void Removed(const btCollisionObject& object);
    void Moved(const btCollisionObject& object);

    // Counts changes to the static level: statics coming, going or moving.
    uint64_t LevelRevision() const { return _levelRevision; }
    // How far along the ray from `origin` (unit direction) it first comes within `widen` of a
    // static solid's box, measured across boxes (as a cube of that half size would); `limit` when
    // it never does before that. Triggers take no room.
    btScalar Clearance(const btVector3& origin, const btVector3& unit, btScalar widen, btScalar limit) const;

    // Builds the tree when the level changed enough since the last build. Called once a step, so
    // which statics are in the tree follows the simulation alone, not how many queries ran.
    void Refresh();

    const std::vector<Node>& Nodes() const { return _nodes; }
    const std::vector<Entry>& Entries() const { return _entries; }
    // Objects outside the tree, walked one by one: what moves, and statics not built in yet.
    struct Loose {
        const btCollisionObject* Object = nullptr;
        bool Static = false;
        // A static the next build takes in: it has not moved twice since the last one.
        bool Waiting = false;
        bool Moved = false;
    };
    const std::vector<Loose>& LooseObjects() const { return _loose; }

    // Deepest a walk can go: below SURFACE_DEPTH the build halves, so a level of up to 2^23
    // pieces stays within it.
    static constexpr int MAX_DEPTH = 48;

private:
    // Statics waiting outside the tree, or entries emptied, beyond which it is built anew.
    static constexpr int REBUILD_AFTER = 16;
    static constexpr int LEAF_SIZE = 2;
    static constexpr int SURFACE_DEPTH = 24;

    static bool IsStatic(const btCollisionObject& object);
    static Entry Boxed(const btCollisionObject& object);
    std::vector<Loose>::iterator FindLoose(const btCollisionObject& object);
    // Takes the object's entry out of the built tree; false where it held none.
    bool EmptyEntry(const btCollisionObject& object);
    void Build();
    int BuildRange(int first, int count, int depth);
    void SortAlong(int first, int count, int axis);

    std::vector<Node> _nodes;
    std::vector<Entry> _entries;
    std::vector<Loose> _loose;
    // Loose statics the next build takes in, and tree entries emptied since the last one.
    int _waiting = 0;
    int _emptied = 0;
    uint64_t _levelRevision = 0;
};

}  // namespace engine
