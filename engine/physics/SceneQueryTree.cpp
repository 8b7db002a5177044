#include "engine/physics/SceneQueryTree.h"

#include <algorithm>
#include <cstdlib>

#include "engine/physics/BodyLink.h"

namespace engine {

bool SceneQueryTree::IsStatic(const btCollisionObject& object) {
    const Collider* owner = BodyLink::OwnerOf(&object);
    return owner && !BodyLink::AttachedBody(*owner) && object.isStaticObject();
}

SceneQueryTree::Entry SceneQueryTree::Boxed(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return {&object, proxy->m_aabbMin, proxy->m_aabbMax};
}

void SceneQueryTree::Added(const btCollisionObject& object) {
    // Without a broadphase box nothing finds it, as in the broadphase's own walk.
    if (!object.getBroadphaseHandle()) return;
    const bool level = IsStatic(object);
    _loose.push_back({&object, level, level, false});
    if (!level) return;
    ++_waiting;
    ++_levelRevision;
}

std::vector<SceneQueryTree::Loose>::iterator SceneQueryTree::FindLoose(const btCollisionObject& object) {
    return std::find_if(_loose.begin(), _loose.end(),
                        [&](const Loose& entry) { return entry.Object == &object; });
}

bool SceneQueryTree::EmptyEntry(const btCollisionObject& object) {
    for (Entry& entry : _entries) {
        if (entry.Object != &object) continue;
        entry.Object = nullptr;
        ++_emptied;
        ++_levelRevision;
        return true;
    }
    return false;
}

void SceneQueryTree::Removed(const btCollisionObject& object) {
    const auto loose = FindLoose(object);
    if (loose != _loose.end()) {
        if (loose->Waiting) --_waiting;
        if (loose->Static) ++_levelRevision;
        _loose.erase(loose);
        return;
    }
    EmptyEntry(object);
}

void SceneQueryTree::Moved(const btCollisionObject& object) {
    const auto loose = FindLoose(object);
    if (loose != _loose.end()) {
        // Placed once more after its box was read anew (being built, or at load): it keeps moving.
        if (loose->Waiting && loose->Moved) {
            loose->Waiting = false;
            --_waiting;
        }
        loose->Moved = true;
        if (loose->Static) ++_levelRevision;
        return;
    }
    if (!EmptyEntry(object)) return;
    _loose.push_back({&object, true, true, true});
    ++_waiting;
}

btScalar SceneQueryTree::Clearance(const btVector3& origin, const btVector3& unit, btScalar widen,
                                   btScalar limit) const {
    btVector3 inverse;
    unsigned signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = unit[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[axis];
        signs[axis] = inverse[axis] < 0;
    }
    const btVector3 grow(widen, widen, widen);
    btScalar clear = limit;
    // Entered before the clearance found so far; a box the ray starts in leaves no room at all.
    const auto enters = [&](const btVector3& min, const btVector3& max, btScalar& entry) {
        const btVector3 bounds[2] = {min - grow, max + grow};
        entry = 0;
        if (!btRayAabb2(origin, inverse, signs, bounds, entry, 0, clear)) return false;
        entry = std::max(entry, btScalar(0));
        return true;
    };
    btScalar entry = 0;
    for (const Loose& loose : _loose) {
        const auto* proxy = static_cast<const btDbvtProxy*>(loose.Object->getBroadphaseHandle());
        if (loose.Static && loose.Object->hasContactResponse() &&
            enters(proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs(), entry)) {
            clear = entry;
        }
    }
    if (_nodes.empty()) return clear;
    int stack[MAX_DEPTH + 2];
    int size = 0;
    stack[size++] = 0;
    while (size > 0) {
        const Node& node = _nodes[stack[--size]];
        if (!enters(node.Min, node.Max, entry)) continue;
        if (node.Count == 0) {
            stack[size++] = node.Index;
            stack[size++] = static_cast<int>(&node - _nodes.data()) + 1;
            continue;
        }
        for (int i = node.Index; i < node.Index + node.Count; ++i) {
            const Entry& piece = _entries[i];
            if (piece.Object && piece.Object->hasContactResponse() && enters(piece.Min, piece.Max, entry)) {
                clear = entry;
            }
        }
    }
    return clear;
}

void SceneQueryTree::Refresh() {
    if (_waiting > REBUILD_AFTER || _emptied > REBUILD_AFTER) Build();
}

void SceneQueryTree::Build() {
    std::vector<Entry> entries;
    entries.reserve(_entries.size() + _loose.size());
    for (const Entry& entry : _entries) {
        if (entry.Object) entries.push_back(Boxed(*entry.Object));
    }
    _waiting = 0;
    std::erase_if(_loose, [&](Loose& loose) {
        if (loose.Waiting) {
            entries.push_back(Boxed(*loose.Object));
            return true;
        }
        // Kept moving since the last build: the next one takes it in if it rests until then.
        if (loose.Static) {
            loose.Waiting = true;
            ++_waiting;
        }
        return false;
    });
    _entries = std::move(entries);
    _emptied = 0;
    _nodes.clear();
    if (!_entries.empty()) BuildRange(0, static_cast<int>(_entries.size()), 0);
}

namespace {

btScalar HalfArea(const btVector3& min, const btVector3& max) {
    const btVector3 size = max - min;
    return size.x() * size.y() + size.y() * size.z() + size.z() * size.x();
}

}  // namespace

int SceneQueryTree::BuildRange(int first, int count, int depth) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.emplace_back();
    const auto begin = _entries.begin() + first;
    const auto end = begin + count;
    Node node{begin->Min, begin->Max, first, count};
    for (auto at = begin; at != end; ++at) {
        node.Min.setMin(at->Min);
        node.Max.setMax(at->Max);
    }
    if (count > LEAF_SIZE && depth >= SURFACE_DEPTH) {
        // Deep down, halves: the walk's stack stays within its room whatever the level.
        SortAlong(first, count, (node.Max - node.Min).maxAxis());
        BuildRange(first, count / 2, depth + 1);
        node.Index = BuildRange(first + count / 2, count - count / 2, depth + 1);
        node.Count = 0;
    } else if (count > LEAF_SIZE) {
        // Splits where the two halves' boxes are least likely to be entered by a ray (their
        // surfaces weighted by their counts), along whichever axis is best: the level's large
        // pieces end up near the root, away from the small ones.
        int bestAxis = -1;
        int bestSplit = 0;
        btScalar bestCost = BT_LARGE_FLOAT;
        std::vector<btScalar> right(count);
        for (int axis = 0; axis < 3; ++axis) {
            SortAlong(first, count, axis);
            btVector3 low = _entries[first + count - 1].Min;
            btVector3 high = _entries[first + count - 1].Max;
            for (int i = count - 1; i > 0; --i) {
                low.setMin(_entries[first + i].Min);
                high.setMax(_entries[first + i].Max);
                right[i] = HalfArea(low, high) * btScalar(count - i);
            }
            low = _entries[first].Min;
            high = _entries[first].Max;
            for (int i = 1; i < count; ++i) {
                const btScalar cost = HalfArea(low, high) * btScalar(i) + right[i];
                // Balanced halves win ties, so equal pieces in a row split down the middle.
                if (cost < bestCost ||
                    (cost == bestCost && std::abs(count - 2 * i) < std::abs(count - 2 * bestSplit))) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestSplit = i;
                }
                low.setMin(_entries[first + i].Min);
                high.setMax(_entries[first + i].Max);
            }
        }
        SortAlong(first, count, bestAxis);
        BuildRange(first, bestSplit, depth + 1);
        node.Index = BuildRange(first + bestSplit, count - bestSplit, depth + 1);
        node.Count = 0;
    }
    _nodes[index] = node;
    return index;
}

void SceneQueryTree::SortAlong(int first, int count, int axis) {
    // By centre; a stable sort, so the same level in the same order always gives the same tree.
    std::stable_sort(_entries.begin() + first, _entries.begin() + first + count,
                     [axis](const Entry& a, const Entry& b) {
                         return a.Min[axis] + a.Max[axis] < b.Min[axis] + b.Max[axis];
                     });
}

}  // namespace engine
