/*
 * Measures how far a point lies from one Bullet shape, and finds where a moving point or sphere
 * first meets one, by closed formulas. Each public call switches on the shape type, takes the
 * points into the shape's local space where that helps, and turns a local normal back to world
 * space at the end. Distances are 0 inside a solid shape. Entries are fractions of the way from
 * `from` to `to`, so they need no converting between spaces. Nothing is kept between calls.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace engine {

namespace {

btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    // A segment of no length (a capsule with no straight part) gives a instead of dividing by
    // zero.
    const btScalar t =
        length2 > 0 ? btClamped((p - a).dot(ab) / length2, btScalar(0), btScalar(1)) : btScalar(0);
    return a + ab * t;
}

// Closest point of triangle abc to p, by the triangle's Voronoi regions.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    // Each pair of products places p along ab and ac as seen from one corner: d1, d2 from a, d3,
    // d4 from b, d5, d6 from c. The corner and edge tests below need only their signs.
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // Not above zero when p lies on or beyond the line ab, seen across the triangle. d1 - d3 is
    // the squared length of ab, so with ab 2 long and p beside its middle, d1 = 2 and d3 = -2 give
    // 2 / 4, halfway.
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No corner or edge claimed p, so its projection falls inside. va, vb and vc are in proportion
    // to the weights of a, b and c, and dividing by their sum makes the weights add up to 1.
    const btScalar denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

class NearestTriangle final : public btTriangleCallback {
public:
    explicit NearestTriangle(const btVector3& point) : _point(point) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // The corners arrive in the mesh's own space, so the point given to the constructor must
        // be in that space too.
        const btScalar distance =
            (ClosestOnTriangle(_point, triangle[0], triangle[1], triangle[2]) - _point).length();
        Nearest = std::min(Nearest, distance);
    }
    // Stays infinite when no triangle is handed over.
    btScalar Nearest = std::numeric_limits<btScalar>::infinity();

private:
    btVector3 _point;
};

// How far along `way` a point starting at `offset` from a centre first comes within `radius` of
// it, as a multiple of `way`; none when it starts inside, stands still or passes wide.
std::optional<btScalar> ReachFraction(const btVector3& offset, const btVector3& way, btScalar radius) {
    // Solves |offset + t * way| = radius for the smaller t. From (-5, 0, 0) along (10, 0, 0) with
    // radius 1: a = 100, b = -50, c = 24, the discriminant is 100 and t = (50 - 10) / 100 = 0.4,
    // which is x = -1.
    const btScalar a = way.length2();
    const btScalar b = offset.dot(way);
    const btScalar c = offset.length2() - radius * radius;
    const btScalar discriminant = b * b - a * c;
    // Starting exactly on the surface counts as inside. A centre that lies behind gives a negative
    // t rather than none, so callers must check the range themselves.
    if (c <= 0 || a == 0 || discriminant < 0) return std::nullopt;
    return (-b - btSqrt(discriminant)) / a;
}

}  // namespace

btScalar ShapeGeometry::Distance(const btCollisionShape& shape, const btTransform& toWorld,
                                 const btVector3& point, btScalar reach) {
    // The inverse is taken by transposing the basis, so `toWorld` must be a pure rotation and
    // offset; lengths measured locally then hold in the world.
    const btVector3 local = toWorld.invXform(point);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return BoxDistance(static_cast<const btBoxShape&>(shape), local);
        case SPHERE_SHAPE_PROXYTYPE:
            return std::max(btScalar(0),
                            local.length() - static_cast<const btSphereShape&>(shape).getRadius());
        case CAPSULE_SHAPE_PROXYTYPE:
            return CapsuleDistance(static_cast<const btCapsuleShape&>(shape), local);
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
            // Only meshes use `reach`; the other shapes give their distance however far the point
            // is.
            return MeshDistance(static_cast<const btBvhTriangleMeshShape&>(shape), local, reach);
        default:
            return std::numeric_limits<btScalar>::infinity();
    }
}

bool ShapeGeometry::Contains(const btCollisionShape& shape, const btTransform& toWorld,
                             const btVector3& point) {
    // A mesh is a surface with no inside, so it is ruled out before its distance is asked for.
    // Types without a distance formula come out infinite and so contain nothing.
    return shape.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE && Distance(shape, toWorld, point, 0) <= 0;
}

std::optional<ShapeGeometry::RayEntry> ShapeGeometry::EnterByRay(const btCollisionShape& shape,
                                                                 const btTransform& toWorld,
                                                                 const btVector3& from, const btVector3& to) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return BoxEntry(static_cast<const btBoxShape&>(shape), toWorld, from, to);
        case SPHERE_SHAPE_PROXYTYPE:
            return SphereEntry(static_cast<const btSphereShape&>(shape).getRadius(), toWorld.getOrigin(),
                               from, to);
        default:
            // No value means this shape type has no formula here, which differs from an entry
            // whose Hit is false: that one is a definite miss.
            return std::nullopt;
    }
}

// Must name the same types as the switch in EnterByRay, or the two would disagree about which
// shapes get an answer.
bool ShapeGeometry::HasRayEntry(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

ShapeGeometry::RayEntry ShapeGeometry::BoxEntry(const btBoxShape& box, const btTransform& toWorld,
                                                const btVector3& from, const btVector3& to) {
    const btVector3 start = toWorld.invXform(from);
    RayEntry entry = SlabEntry(box.getHalfExtentsWithMargin(), start, toWorld.invXform(to) - start);
    // Only the rotation applies to a normal; the offset would bend it.
    if (entry.Hit) entry.Normal = toWorld.getBasis() * entry.Normal;
    return entry;
}

ShapeGeometry::RayEntry ShapeGeometry::SlabEntry(const btVector3& half, const btVector3& start,
                                                 const btVector3& way) {
    // The slabs between each pair of faces: the ray is inside the box where it is inside all three.
    btScalar enter = -std::numeric_limits<btScalar>::infinity();
    btScalar leave = std::numeric_limits<btScalar>::infinity();
    // Stays -1 when the way is zero on all three axes, which is then reported as no entry.
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise they set no limit. This also avoids dividing by zero.
        if (way[axis] == 0) {
            if (btFabs(start[axis]) > half[axis]) return {};
            continue;
        }
        const btScalar a = (-half[axis] - start[axis]) / way[axis];
        const btScalar b = (half[axis] - start[axis]) / way[axis];
        // The last slab entered is where the ray enters the box. With half 1, start -3 and way 4
        // on an axis, a = 0.5 and b = 1, so that slab holds the ray from 0.5 to 1. On a tie the
        // earlier axis keeps the face.
        if (std::min(a, b) > enter) {
            enter = std::min(a, b);
            face = axis;
        }
        leave = std::min(leave, std::max(a, b));
    }
    // Starting inside (enter < 0 <= leave) counts as no entry, like starting behind the box.
    if (face < 0 || enter > leave || enter < 0 || enter > 1) return {};
    btVector3 normal(0, 0, 0);
    // The normal faces against the ray's travel on that axis.
    normal[face] = way[face] > 0 ? btScalar(-1) : btScalar(1);
    return {true, enter, normal};
}

std::optional<ShapeGeometry::RayEntry> ShapeGeometry::EnterBySphere(const btCollisionShape& shape,
                                                                    const btTransform& toWorld,
                                                                    const btVector3& from,
                                                                    const btVector3& to, btScalar radius) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return RoundedBoxEntry(static_cast<const btBoxShape&>(shape), toWorld, from, to, radius);
        case SPHERE_SHAPE_PROXYTYPE:
            return SphereEntry(static_cast<const btSphereShape&>(shape).getRadius() + radius,
                               toWorld.getOrigin(), from, to);
        default:
            return std::nullopt;
    }
}

bool ShapeGeometry::MissesBox(const btVector3& half, const btVector3& start, const btVector3& way) {
    // Starting from 0 and 1 limits the test to the stretch between the two ends. Unlike SlabEntry,
    // a start inside the box does not count as a miss.
    btScalar enter = 0;
    btScalar leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (way[axis] == 0) {
            if (btFabs(start[axis]) > half[axis]) return true;
            continue;
        }
        const btScalar a = (-half[axis] - start[axis]) / way[axis];
        const btScalar b = (half[axis] - start[axis]) / way[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter > leave;
}

ShapeGeometry::RayEntry ShapeGeometry::RoundedBoxEntry(const btBoxShape& box, const btTransform& toWorld,
                                                       const btVector3& from, const btVector3& to,
                                                       btScalar radius) {
    const btVector3 start = toWorld.invXform(from);
    const btVector3 way = toWorld.invXform(to) - start;
    // A sphere already touching or overlapping the box has no entry. Past this line the start lies
    // outside every piece tested below.
    if (BoxDistance(box, start) <= radius) return {};
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btScalar reach = radius + REACH_SLACK;
    // The box grown by the radius on all axes at once holds the whole rounded shape, so missing it
    // spares the 3 slab, 12 edge and 8 corner tests.
    if (MissesBox(half + btVector3(reach, reach, reach), start, way)) return {};
    RayEntry first;
    const auto keep = [&first](const RayEntry& entry) {
        if (entry.Hit && (!first.Hit || entry.Fraction < first.Fraction)) first = entry;
    };
    // The box swept by the sphere is the union of the box grown along each axis, a cylinder
    // round each edge and a sphere on each corner: the sphere first touches where the ray of its
    // centre first enters one of them.
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 grown = half;
        grown[axis] += radius;
        keep(SlabEntry(grown, start, way));
        const int j = (axis + 1) % 3;
        const int k = (axis + 2) % 3;
        // The two bits of `corner` choose the signs on the other two axes, giving the four edges
        // parallel to `axis`: 1 is +j, -k.
        for (int corner = 0; corner < 4; ++corner) {
            btVector3 edge(0, 0, 0);
            edge[j] = corner & 1 ? half[j] : -half[j];
            edge[k] = corner & 2 ? half[k] : -half[k];
            keep(EdgeEntry(axis, half[axis], edge, radius, start, way));
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 point(corner & 1 ? half.x() : -half.x(), corner & 2 ? half.y() : -half.y(),
                              corner & 4 ? half.z() : -half.z());
        // Passed in box space, so the normal comes back local like those of the other pieces and
        // is rotated once, after the nearest is known.
        keep(SphereEntry(radius, point, start, start + way));
    }
    if (first.Hit) first.Normal = toWorld.getBasis() * first.Normal;
    return first;
}

ShapeGeometry::RayEntry ShapeGeometry::EdgeEntry(int axis, btScalar halfLength, const btVector3& edge,
                                                 btScalar radius, const btVector3& start,
                                                 const btVector3& way) {
    btVector3 offset = start - edge;
    btVector3 across = way;
    // Dropping the component along the edge turns the cylinder into a circle in the plane across
    // it. A way parallel to the edge becomes zero there and gives no entry.
    offset[axis] = 0;
    across[axis] = 0;
    const std::optional<btScalar> t = ReachFraction(offset, across, radius);
    // The height at the moment of contact must lie within the edge's length. The cylinder has no
    // caps, since the corner spheres round off its ends.
    if (!t || *t < 0 || *t > 1 || btFabs(start[axis] + way[axis] * *t) > halfLength) return {};
    return {true, *t, (offset + across * *t).normalized()};
}

ShapeGeometry::RayEntry ShapeGeometry::SphereEntry(btScalar radius, const btVector3& centre,
                                                   const btVector3& from, const btVector3& to) {
    const btVector3 offset = from - centre;
    const btVector3 way = to - from;
    const std::optional<btScalar> t = ReachFraction(offset, way, radius);
    // Negative means the sphere lies behind the start, above 1 that it is beyond the end.
    if (!t || *t < 0 || *t > 1) return {};
    return {true, *t, (offset + way * *t).normalized()};
}

btScalar ShapeGeometry::BoxDistance(const btBoxShape& box, const btVector3& local) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Only the excess past each face counts: half extents of 1 and a point at (4, 5, 0) leave (3,
    // 4, 0), a distance of 5. Inside, all three are 0.
    const btVector3 outside(std::max(btFabs(local.x()) - half.x(), btScalar(0)),
                            std::max(btFabs(local.y()) - half.y(), btScalar(0)),
                            std::max(btFabs(local.z()) - half.z(), btScalar(0)));
    return outside.length();
}

btScalar ShapeGeometry::CapsuleDistance(const btCapsuleShape& capsule, const btVector3& local) {
    btVector3 end(0, 0, 0);
    // The half height covers the straight part alone, so the segment joins the centres of the two
    // round ends and the radius is taken off afterwards.
    end[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btScalar axisDistance = (ClosestOnSegment(-end, end, local) - local).length();
    return std::max(btScalar(0), axisDistance - capsule.getRadius());
}

btScalar ShapeGeometry::MeshDistance(const btBvhTriangleMeshShape& mesh, const btVector3& local,
                                     btScalar reach) {
    NearestTriangle nearest(local);
    const btVector3 span(reach, reach, reach);
    // Asks for the triangles around a cube of half size `reach`, not a ball. One near the cube's
    // corner can give a result above `reach`, and with none found it is infinite, so only results
    // up to `reach` are sure to be the true nearest distance.
    const_cast<btBvhTriangleMeshShape&>(mesh).processAllTriangles(&nearest, local - span, local + span);
    return nearest.Nearest;
}

}  // namespace engine
