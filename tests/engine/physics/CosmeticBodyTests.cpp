/*
 * Checks how bodies marked Cosmetic behave once they turn from kinematic hit boxes into falling
 * bones. The fixture builds two jointed limbs, and its helpers swap both bodies between the two
 * states by writing their flags. The tests then let time pass and look at positions, velocities
 * and what rays meet. The order matters: the world is stepped once before a fall, and the push
 * follows the change to dynamic.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// A two-bone figure of cosmetic bones below a root, standing on the floor as a fighter's hit
// boxes do: kinematic until it falls.
class CorpseTest : public ::testing::Test {
protected:
    CorpseTest() {
        scene.Floor();
        const PhysicsScene::Limbs limbs = scene.JointedLimbs("fighter");
        upper = limbs.Upper;
        lower = limbs.Lower;
        for (Rigidbody* body : {upper, lower}) {
            body->Mass = 8.0f;
            body->UseGravity = false;
            body->Cosmetic = true;
        }
        scene.world.Step(1);
    }

    // As a killing shot does: the bones turn dynamic and each gets the same push.
    void Fall(const Vector3& push) {
        for (Rigidbody* body : {upper, lower}) {
            body->IsKinematic = false;
            body->UseGravity = true;
        }
        // The flags are plain fields, so they are synced before the push: the impulse is meant for
        // bodies that are already dynamic.
        Physics::SyncTransforms();
        for (Rigidbody* body : {upper, lower}) body->AddForce(push, ForceMode::Impulse);
    }

    // Changes the flags but not the pose: the bones stay where they fell until the caller places
    // them.
    void StandUp() {
        for (Rigidbody* body : {upper, lower}) {
            body->IsKinematic = true;
            body->UseGravity = false;
        }
        scene.world.Step(1);
    }

    // What a ray across the upper bone's height first meets.
    std::string RayAcross() const {
        RaycastHit hit;
        // The ray runs from 3 m left to 3 m right of the bone at its present height, so it still
        // crosses the bone's place after a fall.
        const Vector3 at = upper->GetTransform()->Position();
        if (!Physics::Raycast(at - Vector3(3.0f, 0.0f, 0.0f), VECTOR_RIGHT, hit, 6.0f)) return "nothing";
        return hit.Collider->GetGameObject()->GetName();
    }

    PhysicsScene scene;
    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;
};

TEST_F(CorpseTest, FallsOntoTheFloorAndRestsThereWhereSomethingDraws) {
    Fall(Vector3(0.0f, 0.0f, 40.0f));
    scene.world.StepSeconds(4.0f);
    for (Rigidbody* body : {upper, lower}) {
        const Vector3 at = body->GetTransform()->Position();
        // A bone is 0.3 thick, so one lying flat has its centre near 0.15; upright, the lower's
        // would be at 0.5 and the upper's at 1.5.
        EXPECT_GT(at.y, 0.1f) << body->GetGameObject()->GetName() << " lies on the floor, not in it";
        EXPECT_LT(at.y, 0.35f) << body->GetGameObject()->GetName() << " has fallen over";
        EXPECT_GT(at.z, 1.0f) << "thrown along the push";
    }
    EXPECT_LT(glm::length(upper->Velocity()), 0.05f) << "at rest";
}

TEST_F(CorpseTest, WhereNothingDrawsKeepsItsPushButIsNotSimulated) {
    scene.world.GetEngine().SetDrawing(false);
    const Vector3 standing = upper->GetTransform()->Position();
    Fall(Vector3(0.0f, 0.0f, 40.0f));
    scene.world.StepSeconds(1.0f);
    EXPECT_EQ(upper->GetTransform()->Position(), standing);
    for (Rigidbody* body : {upper, lower}) EXPECT_NEAR(body->Velocity().z * body->Mass, 40.0f, 1e-3f);
}

TEST_F(CorpseTest, MeetsNoRayProjectileOrLivingBody) {
    // Without gravity the upper bone stays 1.5 m up, level with the shot, the wall and the
    // stander.
    Physics::SetGravity(Vector3(0.0f));
    scene.Box("wall", Vector3(0.0f, 1.5f, 2.0f), Vector3(2.0f, 2.0f, 0.2f));
    GameObject* shotObject = scene.Ball("shot", Vector3(0.0f, 1.5f, -2.0f), 0.04f, 0.02f);
    auto* shot = shotObject->GetComponent<Rigidbody>();
    shot->Projectile = true;
    shot->UseGravity = false;
    GameObject* standerObject = scene.Box("stander", Vector3(1.0f, 1.5f, 0.0f), Vector3(0.5f));
    auto* stander = standerObject->AddComponent<Rigidbody>();
    stander->UseGravity = false;
    Fall(Vector3(40.0f, 0.0f, 0.0f));  // 5 m/s into the stander
    EXPECT_EQ(RayAcross(), "stander") << "rays pass the fallen bone";
    EXPECT_TRUE(Physics::OverlapSphere(upper->GetTransform()->Position(), 0.1f).empty());
    // At 100 m/s the shot needs about 0.02 s to reach the bone, which has then slid some 0.1 m,
    // less than its half width of 0.15, and is still in the way.
    shot->SetVelocity(Vector3(0.0f, 0.0f, 100.0f));
    scene.world.StepSeconds(1.0f);
    EXPECT_NEAR(shot->Position().z, 2.0f - 0.1f - 0.04f, 1e-3f) << "the shot flew through to the wall";
    // The stander spans x 0.75 to 1.25, so a bone stopped by it would have its centre near 0.6.
    EXPECT_GT(upper->GetTransform()->Position().x, 1.5f) << "the bone moved through the stander";
    EXPECT_LT(glm::length(stander->Velocity()), 1e-4f) << "which it did not push";
}

TEST_F(CorpseTest, StandingUpAgainBringsTheBonesBackAsHitBoxes) {
    EXPECT_EQ(RayAcross(), "upper");
    Fall(Vector3(0.0f, 0.0f, 40.0f));
    scene.world.StepSeconds(2.0f);
    EXPECT_EQ(RayAcross(), "nothing");
    StandUp();
    upper->GetTransform()->SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f));
    scene.world.Step(1);
    EXPECT_EQ(RayAcross(), "upper") << "a kinematic hit box again";
    EXPECT_TRUE(upper->IsKinematic);
    EXPECT_EQ(upper->Velocity(), Vector3(0.0f));
}

}  // namespace
}  // namespace engine
