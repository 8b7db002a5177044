#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/ShapeGeometry.h"

namespace engine {
namespace {

// Points along the way before the entry, checked to lie outside the shape.
constexpr int SAMPLES = 400;

// The point is within `radius` of the shape: a sphere of that radius there touches it.
bool Inside(const btCollisionShape& shape, const btTransform& pose, const btVector3& point, btScalar radius) {
    return radius > 0 ? ShapeGeometry::Distance(shape, pose, point, radius) <= radius
                      : ShapeGeometry::Contains(shape, pose, point);
}

// Rays, and spheres swept along them, from all around towards points in and about the shape,
// judged against the shape itself: the entry is where the centre first comes within the radius,
// square to the normal given, and one that enters nowhere stays clear all the way.
TEST(RayEntryTest, EntersWhereTheRayOrSphereFirstReachesTheSurface) {
    struct Case {
        std::string Name;
        std::shared_ptr<btCollisionShape> Shape;
        btTransform Pose;
        btScalar Radius;
    };
    const std::vector<Case> cases = {
        {"box", std::make_shared<btBoxShape>(btVector3(1.5f, 0.4f, 0.8f)),
         btTransform(btQuaternion(btVector3(0.2f, 1, -0.4f).normalized(), 0.9f), btVector3(1, 0.5f, -2)), 0},
        {"flat box", std::make_shared<btBoxShape>(btVector3(22, 0.5f, 22)), btTransform::getIdentity(), 0},
        {"sphere", std::make_shared<btSphereShape>(0.6f),
         btTransform(btQuaternion::getIdentity(), btVector3(-1, 2, 0.5f)), 0},
        {"box by sphere", std::make_shared<btBoxShape>(btVector3(1.5f, 0.4f, 0.8f)),
         btTransform(btQuaternion(btVector3(0.2f, 1, -0.4f).normalized(), 0.9f), btVector3(1, 0.5f, -2)),
         0.35f},
        {"flat box by wide sphere", std::make_shared<btBoxShape>(btVector3(22, 0.5f, 22)),
         btTransform::getIdentity(), 1.2f},
        {"sphere by sphere", std::make_shared<btSphereShape>(0.6f),
         btTransform(btQuaternion::getIdentity(), btVector3(-1, 2, 0.5f)), 0.25f},
    };
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<btScalar>(state >> 8) / static_cast<btScalar>(1u << 24) * 2 - 1;
    };
    for (const Case& c : cases) {
        btVector3 min, max;
        c.Shape->getAabb(c.Pose, min, max);
        const btVector3 centre = (min + max) * 0.5f;
        const btVector3 reach = (max - min) * 0.5f + btVector3(1, 1, 1) * (1 + c.Radius);
        int hits = 0;
        int misses = 0;
        for (int i = 0; i < 3000; ++i) {
            const btVector3 from =
                centre + btVector3(next(), next(), next()).normalized() * (reach.length() + 4 + 3 * next());
            const btVector3 aim =
                centre + btVector3(next() * reach.x(), next() * reach.y(), next() * reach.z());
            // Some rays stop short of the shape.
            const btVector3 to = from + (aim - from) * (1.3f + 0.5f * next());
            const std::string where = c.Name + " ray " + std::to_string(i);
            const auto entry = c.Radius > 0
                                   ? ShapeGeometry::EnterBySphere(*c.Shape, c.Pose, from, to, c.Radius)
                                   : ShapeGeometry::EnterByRay(*c.Shape, c.Pose, from, to);
            ASSERT_TRUE(entry.has_value()) << where;
            const btScalar until = entry->Hit ? entry->Fraction : 1;
            for (int k = 0; k < SAMPLES; ++k) {
                const btScalar t = until * (static_cast<btScalar>(k) / SAMPLES) * 0.999f;
                ASSERT_FALSE(Inside(*c.Shape, c.Pose, from + (to - from) * t, c.Radius))
                    << where << " at " << t;
            }
            if (!entry->Hit) {
                ++misses;
                continue;
            }
            ++hits;
            const btVector3 point = from + (to - from) * entry->Fraction;
            ASSERT_NEAR(entry->Normal.length(), 1, 1e-4f) << where;
            ASSERT_LT(entry->Normal.dot(to - from), 0) << where;
            ASSERT_TRUE(Inside(*c.Shape, c.Pose, point - entry->Normal * 1e-3f, c.Radius)) << where;
            ASSERT_FALSE(Inside(*c.Shape, c.Pose, point + entry->Normal * 1e-3f, c.Radius)) << where;
        }
        EXPECT_GT(hits, 300) << c.Name;
        EXPECT_GT(misses, 200) << c.Name;
    }
}

TEST(RayEntryTest, FromInsideNothingIsEnteredAndOtherShapesHaveNoClosedForm) {
    btBoxShape box(btVector3(1, 1, 1));
    btSphereShape sphere(1);
    btCapsuleShape capsule(0.5f, 1);
    const btTransform pose = btTransform::getIdentity();
    EXPECT_FALSE(ShapeGeometry::EnterByRay(box, pose, btVector3(0.2f, 0, 0), btVector3(5, 0, 0))->Hit);
    EXPECT_FALSE(ShapeGeometry::EnterByRay(sphere, pose, btVector3(0, 0.5f, 0), btVector3(0, 5, 0))->Hit);
    EXPECT_FALSE(
        ShapeGeometry::EnterByRay(capsule, pose, btVector3(5, 0, 0), btVector3(-5, 0, 0)).has_value());
}

// A sphere swept past a box a hair inside and a hair outside touching distance: along a face, and
// past an edge. The sweep must not skip the box when it only just reaches it.
TEST(RayEntryTest, ASphereGrazingABoxTouchesOnlyWithinItsRadius) {
    struct Case {
        const char* Where;
        btVector3 Side;
    };
    const btScalar root = btSqrt(btScalar(0.5));
    const Case cases[] = {{"over the top face", btVector3(0, 1, 0)},
                          {"past the upper edge", btVector3(0, root, root)}};
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    box.setMargin(0);
    const btTransform pose(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(2, 1, -1));
    const btScalar radius = 0.3f;
    for (const Case& c : cases) {
        // From the nearest face or edge point of the box, out along the side.
        const btVector3 rim = c.Side.y() > 0.99f ? btVector3(0, 0.5f, 0) : btVector3(0, 0.5f, 0.5f);
        for (const btScalar gap : {btScalar(-0.0005), btScalar(0.0005)}) {
            const btVector3 offset = rim + c.Side * (radius + gap);
            const auto entry = ShapeGeometry::EnterBySphere(box, pose, pose(offset + btVector3(-3, 0, 0)),
                                                            pose(offset + btVector3(3, 0, 0)), radius);
            ASSERT_TRUE(entry.has_value());
            EXPECT_EQ(entry->Hit, gap < 0) << c.Where << ", gap " << gap;
        }
    }
}

}  // namespace
}  // namespace engine
