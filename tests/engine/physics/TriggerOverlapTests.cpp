#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/TriggerOverlapAlgorithm.h"

namespace engine {
namespace {

// The general answer: the closest distance between the cores against the margins.
bool SearchedOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                     const btTransform& poseB, btScalar& gap) {
    btGjkEpaSolver2::sResults closest;
    const bool separated =
        btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), closest);
    gap = separated ? closest.distance - a.getMargin() - b.getMargin() : btScalar(-1);
    return gap <= 0;
}

struct ShapePair {
    std::string Name;
    std::shared_ptr<btConvexShape> A;
    std::shared_ptr<btConvexShape> B;
};

// Every placement of `a` on a grid around a turned `b`, through faces, edges and corners, where the
// margins' rounding decides: the closed forms agree with the search wherever it is not a hair's
// breadth from touching.
TEST(TriggerOverlapTest, AgreesWithTheClosestDistanceSearchAroundTheBox) {
    const std::vector<ShapePair> pairs = {
        {"small sphere", std::make_shared<btSphereShape>(0.04f),
         std::make_shared<btBoxShape>(btVector3(2, 1, 1.5f))},
        {"wide sphere", std::make_shared<btSphereShape>(0.8f),
         std::make_shared<btBoxShape>(btVector3(0.3f, 0.5f, 0.2f))},
        {"box", std::make_shared<btBoxShape>(btVector3(0.25f, 0.45f, 0.12f)),
         std::make_shared<btBoxShape>(btVector3(2, 1, 1.5f))},
        {"capsule", std::make_shared<btCapsuleShape>(0.3f, 1.2f),
         std::make_shared<btBoxShape>(btVector3(1, 1, 1))},
        {"box in box's place", std::make_shared<btBoxShape>(btVector3(2, 1, 1.5f)),
         std::make_shared<btBoxShape>(btVector3(0.25f, 0.45f, 0.12f))},
        {"box of a like size", std::make_shared<btBoxShape>(btVector3(0.6f, 0.3f, 0.45f)),
         std::make_shared<btBoxShape>(btVector3(0.5f, 0.7f, 0.35f))},
        {"cylinder", std::make_shared<btCylinderShape>(btVector3(0.3f, 0.6f, 0.3f)),
         std::make_shared<btBoxShape>(btVector3(1, 0.5f, 1))},
    };
    const btTransform poseB(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.7f),
                            btVector3(0.5f, 1, -0.25f));
    const btQuaternion turnA(btVector3(1, 0.4f, -0.6f).normalized(), 1.1f);
    for (const ShapePair& pair : pairs) {
        int overlaps = 0;
        int apart = 0;
        for (float x = -3.5f; x <= 3.5f; x += 0.125f) {
            for (float y = -2.5f; y <= 2.5f; y += 0.125f) {
                for (float z = -3.0f; z <= 3.0f; z += 0.25f) {
                    const btTransform poseA(turnA, poseB * btVector3(x, y, z));
                    btScalar gap = 0;
                    const bool expected = SearchedOverlap(*pair.A, poseA, *pair.B, poseB, gap);
                    const bool found = TriggerOverlapAlgorithm::Overlap(*pair.A, poseA, *pair.B, poseB);
                    if (btFabs(gap) > 1e-3f) {
                        ASSERT_EQ(found, expected) << pair.Name << " at " << x << ", " << y << ", " << z;
                    }
                    ++(expected ? overlaps : apart);
                }
            }
        }
        // The grid reaches well inside and well clear of the box.
        EXPECT_GT(overlaps, 100) << pair.Name;
        EXPECT_GT(apart, 100) << pair.Name;
    }
}

}  // namespace
}  // namespace engine
