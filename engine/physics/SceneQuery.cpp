/*
 * Answers ray casts, shape sweeps and sphere overlaps against the physics world. A cast normalises
 * its direction, bounds its length, then pairs a walker, which finds candidate objects by their
 * boxes and tests them exactly, with a collector, which maps each strike to a Collider, filters it
 * and passes a RaycastHit to the caller's HitSink. Walker and collector share
 * m_closestHitFraction: the collector lowers it when the sink wants just the nearest hit, and the
 * walker uses it to skip what lies beyond. Overlaps need no walker, since Bullet's box test feeds
 * their collector directly.
 */
#include "engine/physics/SceneQuery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneQueryTree.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

RaycastHit MakeHit(Collider& collider, const btVector3& point, const btVector3& normal, btScalar distance) {
    RaycastHit hit;
    hit.Point = FromBullet(point);
    // A near-zero normal is passed on as it is, since normalising it would divide by almost
    // nothing.
    hit.Normal = FromBullet(normal.fuzzyZero() ? normal : normal.normalized());
    hit.Distance = distance;
    hit.Collider = &collider;
    hit.GameObject = collider.GetGameObject();
    hit.Transform = collider.GetTransform();
    hit.Rigidbody = BodyLink::AttachedBody(collider);
    return hit;
}

// -1 stands for an object whose shape is not a compound, the same value SweepCollector passes when
// it asks for a sole collider.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Turns ray strikes into hits for the sink. `direction` must be a unit vector and `length` the
// length of the very segment the walker tests, because distances and points are rebuilt from
// fractions of it. The filter and the sink are held by reference and must outlive the collector.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const QueryFilter& filter, const btVector3& from, const btVector3& direction,
                 btScalar length, HitSink& sink)
        : _filter(filter), _from(from), _direction(direction), _length(length), _sink(sink) {}

    // A coarse test on the whole object: one acceptable collider is enough. A compound may mix
    // accepted and refused parts, so addSingleResult filters again for the part that was struck.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return _filter.AcceptsAny(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // Returning m_closestHitFraction unchanged refuses the strike and lets the search go on over
    // the same range. A fraction of 0.25 on a ray of length 20 is a distance of 5.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = BodyLink::OfHit(result.m_collisionObject, ChildIndex(result.m_localShapeInfo));
        if (!collider || !_filter.Accepts(*collider)) return m_closestHitFraction;
        const btScalar distance = result.m_hitFraction * _length;
        // The sink may set a nearer limit than the ray's own length, measured as a distance and
        // not as a fraction.
        if (distance > _sink.Horizon()) return m_closestHitFraction;
        // A collider that the ray starts inside is not reported, whatever surface the ray meets on
        // its way out.
        if (const btCollisionShape* shape = BodyLink::Shape(*collider);
            shape && ShapeGeometry::Contains(*shape, BodyLink::ShapeTransform(*collider), _from)) {
            return m_closestHitFraction;
        }
        // The closed-form tests report world-space normals, but Bullet's own may be in the
        // object's frame and then need its rotation.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        _sink.Add(MakeHit(*collider, _from + _direction * distance, normal, distance));
        m_collisionObject = result.m_collisionObject;
        // When every hit is wanted the fraction stays as it was, so that a strike at 0.3 does not
        // hide a later one at 0.7.
        if (_sink.ClosestOnly()) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    const QueryFilter& _filter;
    btVector3 _from;
    btVector3 _direction;
    btScalar _length;
    HitSink& _sink;
};

// One part without a closed form sends the whole compound to Bullet. A true result is what lets
// the walkers dereference the entry of each part unchecked.
bool AllPartsHaveEntries(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!ShapeGeometry::HasRayEntry(*compound.getChildShape(i))) return false;
    }
    return true;
}

// Walks the broadphase along a segment, handing each object its collector wants to `Test`.
template <class Collector>
class SegmentWalk : public btBroadphaseRayCallback {
public:
    // Prepares the values the slab test needs. The two ends must differ, or normalising fails; Ray
    // and Sweep return early on a zero direction or distance. For a segment from the origin to (0,
    // 0, -8) the inverse direction is (huge, huge, -1), the signs are (0, 0, 1) and m_lambda_max
    // is 8.
    SegmentWalk(const btVector3& from, const btVector3& to, Collector& collector)
        : _from(from), _to(to), _way(to - from), _wayLength2(_way.length2()), _collector(collector) {
        const btVector3 unit = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            // An axis without movement gets a huge value in place of a division by zero.
            m_rayDirectionInverse[axis] = unit[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = unit.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start, so the remaining objects cost no
        // exact test.
        if (_collector.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (_collector.needsCollision(object->getBroadphaseHandle())) Test(*object);
        return true;
    }

    // Bullet's own walk along the segment widened by a box (each tree depth first, the second
    // child on top), handing `process` the same boxes in the same order; a box wholly beside the
    // segment's bounds is passed over before the slab test, which costs several times more. Short
    // segments (a bullet's step) cross few boxes of a large tree.
    void WalkWidened(const btDbvtBroadphase& broadphase, const btVector3& boxMin, const btVector3& boxMax) {
        // Kept per thread between calls to avoid allocating. A nested walk of the same kind on
        // this thread would clear it, so `process` must not start one. The reserved room is a
        // starting capacity, not a limit.
        thread_local std::vector<const btDbvtNode*> stack = [] {
            std::vector<const btDbvtNode*> room;
            room.reserve(WALK_ROOM);
            return room;
        }();
        // Far beyond the slab test's rounding: only boxes it refuses as well are passed over.
        const btVector3 slack(SLACK, SLACK, SLACK);
        btVector3 low = _from;
        btVector3 high = _from;
        low.setMin(_to);
        high.setMax(_to);
        low -= slack;
        high += slack;
        // Bullet's broadphase keeps its objects in two trees, one for those that moved lately and
        // one for those at rest, and both can hold hits.
        for (const btDbvtNode* root : {broadphase.m_sets[0].m_root, broadphase.m_sets[1].m_root}) {
            if (!root) continue;
            stack.clear();
            stack.push_back(root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back();
                stack.pop_back();
                // Growing the box lets the cast shape be treated as a point: for a sphere of
                // radius 0.5, a box spanning 2 to 3 on an axis becomes 1.5 to 3.5.
                const btVector3 bounds[2] = {node->volume.Mins() - boxMax, node->volume.Maxs() - boxMin};
                if (!Overlaps(bounds, low, high)) continue;
                btScalar entry = 1;
                if (!btRayAabb2(_from, m_rayDirectionInverse, m_signs, bounds, entry, 0, m_lambda_max))
                    continue;
                if (node->isinternal()) {
                    stack.push_back(node->childs[0]);
                    stack.push_back(node->childs[1]);
                } else {
                    process(static_cast<const btBroadphaseProxy*>(node->data));
                }
            }
        }
    }

    // For a cast that keeps only its nearest hit: the world's static level and its loose objects,
    // nearest box first, each box widened by the cast shape's (boxMin, boxMax) and passed over
    // when it begins beyond the nearest hit so far. Only objects the broadphase's walk meets can
    // be struck, and the nearest strike is the same, whatever the order.
    template <bool WIDENED>
    void WalkTree(const SceneQueryTree& tree, const btVector3& boxMin, const btVector3& boxMax,
                  bool level = true) {
        btVector3 low = _from;
        btVector3 high = _from;
        low.setMin(_to);
        high.setMax(_to);
        const btVector3 slack(SLACK, SLACK, SLACK);
        // Here the segment's bounds are widened once, instead of each box, which gives the same
        // comparison. From 0 to 4 on an axis with a radius of 0.5 they become -0.51 to 4.51.
        low += boxMin - slack;
        high += boxMax + slack;
        // Tells whether the segment enters a box before the nearest hit so far, and sets `entry`
        // to the distance where it does, negative if it starts inside. Reach() is read anew on
        // each call, so boxes tested later face a shorter segment.
        const auto enters = [&](const btVector3& min, const btVector3& max, btScalar& entry) {
            if (!(min.x() <= high.x() && min.y() <= high.y() && min.z() <= high.z() && max.x() >= low.x() &&
                  max.y() >= low.y() && max.z() >= low.z())) {
                return false;
            }
            entry = 1;
            // Decided at compile time, so that plain rays do not pay for subtracting a zero-sized
            // box.
            if constexpr (WIDENED) {
                const btVector3 bounds[2] = {min - boxMax, max - boxMin};
                return btRayAabb2(_from, m_rayDirectionInverse, m_signs, bounds, entry, 0, Reach());
            } else {
                const btVector3 bounds[2] = {min, max};
                return btRayAabb2(_from, m_rayDirectionInverse, m_signs, bounds, entry, 0, Reach());
            }
        };
        thread_local std::vector<Met> met = [] {
            std::vector<Met> room;
            room.reserve(WALK_ROOM);
            return room;
        }();
        met.clear();
        btScalar entry = 1;
        for (const SceneQueryTree::Loose& loose : tree.LooseObjects()) {
            // Without the level, static objects outside the tree are left out too.
            if (loose.Static && !level) continue;
            // The broadphase's own box, as its walk would meet it.
            const auto* proxy = static_cast<const btDbvtProxy*>(loose.Object->getBroadphaseHandle());
            if (!enters(proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs(), entry)) continue;
            met.push_back({proxy, entry});
            // Insertion keeps the list sorted by entry: 5 arriving after 2 and 7 swaps once to
            // give 2, 5, 7.
            for (size_t i = met.size() - 1; i > 0 && met[i - 1].Entry > met[i].Entry; --i)
                std::swap(met[i - 1], met[i]);
        }
        // Carried over between calls of meetLoose, so the loose objects merge into the tree walk
        // in order and none is met twice.
        size_t next = 0;
        // Loose objects entered before `upTo` go first.
        const auto meetLoose = [&](btScalar upTo) {
            for (; next < met.size() && met[next].Entry <= upTo; ++next) {
                // The reach may have shrunk since the object was listed.
                if (met[next].Entry <= Reach()) process(met[next].Proxy);
            }
        };
        if (level) WalkLevel(tree, enters, meetLoose);
        // Meets the objects that lie beyond the last tree node visited, or all of them when the
        // level is skipped.
        meetLoose(BT_LARGE_FLOAT);
    }

    // The static level's tree, nearest box first.
    template <class Enters, class Before>
    void WalkLevel(const SceneQueryTree& tree, const Enters& enters, const Before& before) {
        // Nodes lie in one array: an inner node's first child follows it directly and `Index`
        // gives the second. A node with a positive `Count` is a leaf, and its `Index` points into
        // the entries instead.
        const std::vector<SceneQueryTree::Node>& nodes = tree.Nodes();
        if (nodes.empty()) return;
        btScalar entry = 1;
        const std::vector<SceneQueryTree::Entry>& entries = tree.Entries();
        struct Visit {
            int Node;
            btScalar Entry;
        };
        // Each visit removes one node and adds at most two, so the stack grows by at most one per
        // level of depth. The size holds only while the tree is no deeper than MAX_DEPTH.
        Visit stack[SceneQueryTree::MAX_DEPTH + 2];
        int size = 0;
        if (enters(nodes[0].Min, nodes[0].Max, entry)) stack[size++] = {0, entry};
        while (size > 0) {
            const Visit visit = stack[--size];
            // Must come before the reach check: a loose object struck here can rule out this node
            // and everything below it.
            before(visit.Entry);
            // Not a break, because the stack as a whole is not sorted and a node further down may
            // begin nearer.
            if (visit.Entry > Reach()) continue;
            const SceneQueryTree::Node& node = nodes[visit.Node];
            if (node.Count > 0) {
                for (int i = node.Index; i < node.Index + node.Count; ++i) {
                    const SceneQueryTree::Entry& leaf = entries[i];
                    // Entries can be without an object and are passed over.
                    if (leaf.Object && enters(leaf.Min, leaf.Max, entry))
                        process(leaf.Object->getBroadphaseHandle());
                }
                continue;
            }
            // The nearer child goes on top, so it is visited first.
            Visit found[2];
            int count = 0;
            for (const int child : {visit.Node + 1, node.Index}) {
                if (enters(nodes[child].Min, nodes[child].Max, entry)) found[count++] = {child, entry};
            }
            // Entries of 3 and 8 are swapped to 8 and 3, so that 3 is popped next.
            if (count == 2 && found[1].Entry > found[0].Entry) std::swap(found[0], found[1]);
            for (int i = 0; i < count; ++i) stack[size++] = found[i];
        }
    }

protected:
    static constexpr size_t WALK_ROOM = 64;
    static constexpr btScalar SLACK = 0.01f;

    static bool Overlaps(const btVector3 (&bounds)[2], const btVector3& low, const btVector3& high) {
        return bounds[0].x() <= high.x() && bounds[0].y() <= high.y() && bounds[0].z() <= high.z() &&
               bounds[1].x() >= low.x() && bounds[1].y() >= low.y() && bounds[1].z() >= low.z();
    }

    // Exact test of one object. Strikes have to go through the collector's addSingleResult, as
    // that is what shortens the rest of the walk.
    virtual void Test(const btCollisionObject& object) = 0;

    // The segment, up to the nearest hit so far, passes a box or sphere part of a compound (a
    // fighter's hit box) farther than `reach` outside its bounding sphere: that part cannot be
    // struck nearer, and its exact test, a pose product and the slabs, is spared.
    bool PassesWide(const btCompoundShape& compound, int child, const btTransform& pose,
                    btScalar reach) const {
        const btCollisionShape& part = *compound.getChildShape(child);
        // Anything that is not a sphere is read as a box, so callers check AllPartsHaveEntries
        // first. Half extents of (1, 2, 2) give a bounding radius of 3.
        const btScalar radius =
            part.getShapeType() == SPHERE_SHAPE_PROXYTYPE
                ? static_cast<const btSphereShape&>(part).getRadius()
                : static_cast<const btBoxShape&>(part).getHalfExtentsWithMargin().length();
        const btVector3 centre = pose(compound.getChildTransform(child).getOrigin());
        const btScalar along = _wayLength2 > 0 ? (centre - _from).dot(_way) / _wayLength2 : 0;
        // The nearest point is sought only up to the best hit so far: a centre level with 0.8 of
        // the segment is measured from 0.5 if something was already struck there.
        const btScalar t = btClamped(along, btScalar(0), _collector.m_closestHitFraction);
        const btScalar margin = radius + reach + SLACK;
        return (_from + _way * t - centre).length2() > margin * margin;
    }

    struct Met {
        const btBroadphaseProxy* Proxy;
        btScalar Entry;
    };

    // How far along the segment a nearer hit can still lie.
    btScalar Reach() const { return _collector.m_closestHitFraction * m_lambda_max; }

    btVector3 _from;
    btVector3 _to;
    btVector3 _way;
    btScalar _wayLength2;
    Collector& _collector;
};

// Walks the broadphase along a ray like Bullet's own ray test, but meets boxes and spheres (alone
// or as parts of a compound) in closed form: Bullet's general convex cast costs a few thousand
// operations per shape and settles the entry only to within a centimetre.
class RayWalker final : public SegmentWalk<btCollisionWorld::RayResultCallback> {
public:
    using SegmentWalk::SegmentWalk;

private:
    // Tries the closed form first and hands the object to Bullet when its shape has none. A
    // closed-form miss is final and also returns, so Bullet is not asked a second time.
    void Test(const btCollisionObject& object) override {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (AllPartsHaveEntries(*compound)) {
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    if (PassesWide(*compound, i, pose, 0)) continue;
                    Report(object, i,
                           *ShapeGeometry::EnterByRay(*compound->getChildShape(i),
                                                      pose * compound->getChildTransform(i), _from, _to));
                }
                return;
            }
        } else if (const auto entry = ShapeGeometry::EnterByRay(*shape, pose, _from, _to)) {
            Report(object, -1, *entry);
            return;
        }
        // Only the origins matter for a ray, hence the identity rotations.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), _from),
                                        btTransform(btQuaternion::getIdentity(), _to),
                                        const_cast<btCollisionObject*>(&object), shape, pose, _collector);
    }

    void Report(const btCollisionObject& object, int child, const ShapeGeometry::RayEntry& entry) {
        // An equal fraction is refused as well, so of two strikes at the same distance the first
        // one met stays.
        if (!entry.Hit || entry.Fraction >= _collector.m_closestHitFraction) return;
        // Bullet names a compound's part by the triangle index of the shape info.
        btCollisionWorld::LocalShapeInfo part{-1, child};
        // The result points at `part`, a local, so it must be used up before this function
        // returns. A null pointer is what ChildIndex turns back into -1.
        btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &part : nullptr, entry.Normal,
                                                entry.Fraction);
        _collector.addSingleResult(result, true);
    }
};

// The same walk for a sphere cast: boxes and spheres meet the sphere in closed form, where
// Bullet's continuous convex test runs its distance search over and over (most of a ground probe
// against a wide floor).
class SphereSweepWalker final : public SegmentWalk<btCollisionWorld::ConvexResultCallback> {
public:
    // The segment is the path of the sphere's centre. The sphere is held by reference and must
    // outlive the walker.
    SphereSweepWalker(const btSphereShape& sphere, const btVector3& from, const btVector3& to,
                      btCollisionWorld::ConvexResultCallback& collector)
        : SegmentWalk(from, to, collector), _sphere(sphere) {}

private:
    void Test(const btCollisionObject& object) override {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        const btScalar radius = _sphere.getRadius();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (AllPartsHaveEntries(*compound)) {
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    // The part's bounding sphere is widened by the cast radius, since the surface
                    // of the moving sphere reaches that far from the segment.
                    if (PassesWide(*compound, i, pose, radius)) continue;
                    Report(object, i,
                           *ShapeGeometry::EnterBySphere(*compound->getChildShape(i),
                                                         pose * compound->getChildTransform(i), _from, _to,
                                                         radius));
                }
                return;
            }
        } else if (const auto entry = ShapeGeometry::EnterBySphere(*shape, pose, _from, _to, radius)) {
            Report(object, -1, *entry);
            return;
        }
        // The last argument is the penetration Bullet may ignore; none is allowed here.
        btCollisionWorld::objectQuerySingle(&_sphere, btTransform(btQuaternion::getIdentity(), _from),
                                            btTransform(btQuaternion::getIdentity(), _to),
                                            const_cast<btCollisionObject*>(&object), shape, pose, _collector,
                                            0);
    }

    void Report(const btCollisionObject& object, int child, const ShapeGeometry::RayEntry& entry) {
        if (!entry.Hit || entry.Fraction >= _collector.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo part{-1, child};
        // Where the sphere touches: its centre then, moved back along the normal.
        const btVector3 touching =
            _from + (_to - _from) * entry.Fraction - entry.Normal * _sphere.getRadius();
        // SweepCollector hands this point to the hit unchanged, so it has to be in world space.
        btCollisionWorld::LocalConvexResult result(&object, child >= 0 ? &part : nullptr, entry.Normal,
                                                   touching, entry.Fraction);
        _collector.addSingleResult(result, true);
    }

    const btSphereShape& _sphere;
};

// The sweep's counterpart of RayCollector. The cast shape must be a sphere or a capsule, because
// StartsInside reads anything that is not a sphere as a capsule. `start` is the pose before any
// movement, and `length` must match the distance between the sweep's two poses.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const QueryFilter& filter, const btConvexShape& shape, const btTransform& start,
                   btScalar length, HitSink& sink)
        : _filter(filter), _shape(shape), _start(start), _length(length), _sink(sink) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!_filter.AcceptsAny(object)) return false;
        // A lone collider the cast starts in could only be struck to be passed over, and a shape
        // inside another is the narrow test's slowest case: decide it here in closed form.
        if (object->getCollisionShape()->isCompound()) return true;
        const Collider* sole = BodyLink::OfHit(object, -1);
        // An object with no collider to be found passes here and is refused in addSingleResult.
        return !sole || (_filter.Accepts(*sole) && !StartsInside(*sole));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider =
            BodyLink::OfHit(result.m_hitCollisionObject, ChildIndex(result.m_localShapeInfo));
        if (!collider || !_filter.Accepts(*collider)) return m_closestHitFraction;
        const btScalar distance = result.m_hitFraction * _length;
        // The start overlap is checked last because it needs a distance query. Parts of compounds
        // are first tested for it here, since needsCollision lets compounds through.
        if (distance > _sink.Horizon() || StartsInside(*collider)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        _sink.Add(MakeHit(*collider, result.m_hitPointLocal, normal, distance));
        if (_sink.ClosestOnly()) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    // Overlapping at the start: the nearest point of the collider lies within the cast shape.
    bool StartsInside(const Collider& collider) const {
        const btCollisionShape* shape = BodyLink::Shape(collider);
        if (!shape) return false;
        const btTransform toWorld = BodyLink::ShapeTransform(collider);
        if (_shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btScalar radius = static_cast<const btSphereShape&>(_shape).getRadius();
            // The small margin keeps mere contact from counting as overlap: with a radius of 0.5,
            // a surface 0.49995 away can still be struck, one 0.49 away is passed over.
            return ShapeGeometry::Distance(*shape, toWorld, _start.getOrigin(), radius) < radius - 1e-4f;
        }
        const auto& capsule = static_cast<const btCapsuleShape&>(_shape);
        btVector3 end(0, 0, 0);
        end[capsule.getUpAxis()] = capsule.getHalfHeight();
        const btScalar radius = capsule.getRadius();
        constexpr int SAMPLES = 5;
        for (int i = 0; i < SAMPLES; ++i) {
            // The capsule's core line is sampled at five points, at -1, -0.5, 0, 0.5 and 1 times
            // its half height along its up axis, each placed in the world by the start pose. One
            // sample close enough to the collider settles it.
            const btVector3 along = _start(end * (btScalar(2 * i) / (SAMPLES - 1) - 1));
            if (ShapeGeometry::Distance(*shape, toWorld, along, radius) < radius - 1e-4f) return true;
        }
        return false;
    }

    const QueryFilter& _filter;
    const btConvexShape& _shape;
    btTransform _start;
    btScalar _length;
    HitSink& _sink;
};

// Gathers the colliders that a sphere touches. The broadphase offers objects by their boxes, and
// each of their colliders is then filtered and measured on its own, so several parts of one
// compound can be reported.
class OverlapCollector final : public btBroadphaseAabbCallback {
public:
    OverlapCollector(const QueryFilter& filter, const btVector3& centre, btScalar radius,
                     std::span<Collider*> buffer, std::vector<Collider*>* list)
        : _filter(filter), _centre(centre), _radius(radius), _buffer(buffer), _list(list) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        BodyLink::AnyCollider(object, [this](Collider& collider) {
            Consider(collider);
            // Returning false claims no match, so the visit does not end at the first collider.
            return false;
        });
        return true;
    }

    int Count = 0;

private:
    void Consider(Collider& collider) {
        if (!_filter.Accepts(collider)) return;
        const btCollisionShape* shape = BodyLink::Shape(collider);
        // A collider exactly `radius` away still counts.
        if (!shape ||
            ShapeGeometry::Distance(*shape, BodyLink::ShapeTransform(collider), _centre, _radius) > _radius) {
            return;
        }
        // The list takes precedence and grows as needed. Without it, a full buffer drops further
        // colliders and leaves Count alone: six overlaps with room for four give 4.
        if (_list) {
            _list->push_back(&collider);
            ++Count;
        } else if (Count < static_cast<int>(_buffer.size())) {
            _buffer[Count++] = &collider;
        }
    }

    const QueryFilter& _filter;
    btVector3 _centre;
    btScalar _radius;
    std::span<Collider*> _buffer;
    std::vector<Collider*>* _list;
};

}  // namespace

// Tests one collider against the trigger rule, the layer mask and, if a toucher is set, the
// world's rule on which pairs may touch. `World` is read only with a toucher, so the two have to
// be set together.
bool QueryFilter::Accepts(const Collider& collider) const {
    if (collider.IsTrigger && !HitTriggers) return false;
    // Masking with 31 keeps the shift within 32 bits. Layer 5 passes a mask of 32, since 32 >> 5
    // is 1.
    if (!((LayerMask >> (collider.GetGameObject()->Layer() & 31)) & 1u)) return false;
    return !Toucher || World->MayTouch(*Toucher, collider);
}

bool QueryFilter::AcceptsAny(const btCollisionObject* object) const {
    return BodyLink::AnyCollider(object, [this](const Collider& collider) { return Accepts(collider); });
}

void SceneQuery::Ray(const btVector3& origin, const btVector3& direction, btScalar maxDistance,
                     HitSink& sink) const {
    // Written as a negation so that a NaN distance is turned away too.
    if (direction.fuzzyZero() || !(maxDistance > 0)) return;
    const btVector3 unit = direction.normalized();
    // The collector and the walker must work from this same length, or fractions would turn into
    // wrong distances.
    const btScalar length = Reach(origin, maxDistance);
    RayCollector collector(_filter, origin, unit, length, sink);
    const btVector3 end = origin + unit * length;
    RayWalker walker(origin, end, collector);
    // For a nearest-hit sink, going through the boxes in order of distance lets an early strike
    // rule out the rest. Otherwise each box along the ray has to be met and order gains nothing,
    // so the broadphase's own walk serves.
    if (sink.ClosestOnly()) {
        walker.WalkTree<false>(_tree, btVector3(0, 0, 0), btVector3(0, 0, 0));
        return;
    }
    _world.getBroadphase()->rayTest(origin, end, walker);
}

void SceneQuery::Sweep(const btConvexShape& shape, const btTransform& start, const btVector3& direction,
                       btScalar maxDistance, HitSink& sink, bool level) const {
    if (direction.fuzzyZero() || !(maxDistance > 0)) return;
    const btVector3 unit = direction.normalized();
    const btScalar length = Reach(start.getOrigin(), maxDistance);
    SweepCollector collector(_filter, shape, start, length, sink);
    // The end pose keeps the starting rotation, so the shape slides without turning.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + unit * length);
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        SphereSweepWalker walker(sphere, start.getOrigin(), end.getOrigin(), collector);
        // The broadphase widens the ray by the sphere's box.
        const btVector3 reach(sphere.getRadius(), sphere.getRadius(), sphere.getRadius());
        if (sink.ClosestOnly()) {
            // A query that reports triggers walks the level even when the caller asked to leave it
            // out.
            walker.WalkTree<true>(_tree, -reach, reach, level || _filter.HitTriggers);
            return;
        }
        // The cast requires the world to have been built with a btDbvtBroadphase.
        walker.WalkWidened(static_cast<const btDbvtBroadphase&>(*_world.getBroadphase()), -reach, reach);
        return;
    }
    // Capsules take Bullet's general sweep, with the same collector filtering and converting the
    // results.
    _world.convexSweepTest(&shape, start, end, collector);
}

// Returns how many colliders were stored, in `list` if one is given and otherwise in `buffer`.
int SceneQuery::OverlapSphere(const btVector3& centre, btScalar radius, std::span<Collider*> buffer,
                              std::vector<Collider*>* list) const {
    OverlapCollector collector(_filter, centre, std::max(radius, btScalar(0)), buffer, list);
    // The box around the sphere only picks candidates: centre (0, 2, 0) with radius 1 searches
    // from (-1, 1, -1) to (1, 3, 1), and the collector measures the true distance.
    const btVector3 span(radius, radius, radius);
    _world.getBroadphase()->aabbTest(centre - span, centre + span, collector);
    return collector.Count;
}

btScalar SceneQuery::Reach(const btVector3& origin, btScalar maxDistance) const {
    btVector3 min, max;
    _world.getBroadphase()->getBroadphaseAabb(min, max);
    // From the origin to the middle of the world's bounds, plus half their diagonal and one to
    // spare, gets past everything inside them. With bounds of -10 to 10 on each axis and an origin
    // 5 from the middle, that is about 5 + 17.32 + 1 = 23.32.
    const btScalar across = (origin - (min + max) * 0.5f).length() + ((max - min) * 0.5f).length() + 1;
    // An infinite distance would put the segment's end at infinity and make fractions meaningless,
    // so it becomes `across`. In the example above, a maxDistance of 8 stays 8 and one of 1000 is
    // cut to 23.32.
    return std::isfinite(maxDistance) ? std::min(maxDistance, across) : across;
}

}  // namespace engine
