/*
 * Checks when a character joint holds two bodies together, how far it lets them turn, how it
 * reports a faulty set-up and which jointed bodies may touch. The first tests share a pair of
 * limbs below a root and switch them between kinematic and simulated. The others build a new scene
 * for each row of a table, so no bodies or log entries carry over between rows. Joint properties
 * are set after the component is added and before the first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// Two kinematic limbs below a fighter-like root, the lower one jointed to the upper at their seam.
class JointedLimbsTest : public ::testing::Test {
protected:
    // The limbs come joined and, as the first test relies on, kinematic. Tests that need them
    // simulated call SetKinematic(false).
    JointedLimbsTest() {
        scene.Floor();
        const PhysicsScene::Limbs limbs = scene.JointedLimbs("root");
        upper = limbs.Upper;
        lower = limbs.Lower;
        joint = limbs.Joint;
    }

    // Gravity is switched opposite to the kinematic flag, so simulated limbs fall. Transforms are
    // synced at the end because the tests ask whether the joint is engaged right afterwards,
    // without a step in between.
    void SetKinematic(bool kinematic) {
        for (Rigidbody* body : {upper, lower}) {
            body->IsKinematic = kinematic;
            body->UseGravity = !kinematic;
        }
        Physics::SyncTransforms();
    }

    // How far apart the two ends that meet at the anchor are.
    float SeamGap() const {
        // The upper limb's lower end is at y = -0.5 in its own space, while the anchor is given in
        // the lower limb's space. Both are taken to world space before they are compared.
        const Vector3 bottomOfUpper = upper->GetTransform()->TransformPoint(Vector3(0.0f, -0.5f, 0.0f));
        return glm::distance(lower->GetTransform()->TransformPoint(joint->Anchor), bottomOfUpper);
    }

    PhysicsScene scene;
    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(JointedLimbsTest, HoldsOnlyWhileTheLimbsAreSimulated) {
    scene.world.Step(2);
    EXPECT_FALSE(joint->IsEngaged()) << "kinematic limbs carried by their parent";

    SetKinematic(false);
    EXPECT_TRUE(joint->IsEngaged());
    // Thrown hard along the floor, as a killing shot throws a ragdoll: each limb gets the same push.
    for (Rigidbody* body : {upper, lower}) body->AddForce(Vector3(0.0f, 0.0f, 40.0f), ForceMode::Impulse);
    float widest = 0.0f;
    // The gap is measured after every step and the widest kept, so a joint that stretches under
    // the push and closes again later is caught too.
    for (int i = 0; i < 180; ++i) {
        scene.world.Step(1);
        widest = std::max(widest, SeamGap());
    }
    EXPECT_LT(widest, 0.06f) << "the limbs stay joined at the seam";
    EXPECT_LT(upper->GetTransform()->Position().y, 0.5f) << "the pair fell over onto the floor";
    EXPECT_GT(upper->GetTransform()->Position().z, 1.0f) << "and flew with the push";

    SetKinematic(true);
    // The joint lets go as soon as the limbs are kinematic, before any step is run.
    EXPECT_FALSE(joint->IsEngaged());
    scene.world.Step(2);
    upper->GetTransform()->SetLocalPosition(Vector3(4.0f, 1.5f, 0.0f));
    scene.world.Step(2);
    EXPECT_NEAR(upper->GetTransform()->Position().x, 4.0f, 1e-4f) << "kinematic again, the animation rules";
}

TEST_F(JointedLimbsTest, AWaitingJointTakesHoldOnceConnectedToASimulatedBody) {
    GameObject* bob = scene.Ball("bob", Vector3(0.0f, 1.0f, 2.0f), 0.2f);
    lower->IsKinematic = false;
    scene.world.Step(2);
    EXPECT_FALSE(joint->IsEngaged()) << "the upper limb is still carried by the root";
    // The joint was waiting, not switched off. Its own body is already simulated, so exchanging
    // the connected body for a free one lets it engage within a step.
    joint->ConnectedBody = bob->GetComponent<Rigidbody>();
    scene.world.Step(1);
    EXPECT_TRUE(joint->IsEngaged());
}

TEST_F(JointedLimbsTest, LetsGoWhenEitherBodyGoes) {
    SetKinematic(false);
    ASSERT_TRUE(joint->IsEngaged());
    // Destroyed at once and not at the end of the frame, so the joint has to report that it let go
    // without a step in between.
    Object::DestroyImmediate(upper->GetGameObject());
    EXPECT_FALSE(joint->IsEngaged());
    scene.world.StepSeconds(0.5f);
    EXPECT_LT(lower->GetTransform()->Position().y, 0.6f) << "the loose limb falls on its own";
}

// A bar hung from a kinematic peg at its middle, set spinning about one axis with gravity off:
// the limit about that axis stops it.
TEST(CharacterJoint, EachLimitStopsTheTurnAboutItsOwnAxis) {
    struct Case {
        Vector3 Spin;
        float Limit;
        const char* Which;
    };
    // Axis is the bar's length (y), SwingAxis x; the second swing turns about z.
    const Case cases[] = {
        {VECTOR_RIGHT, 20.0f, "first swing, about SwingAxis"},
        {Vector3(0.0f, 0.0f, 1.0f), 50.0f, "second swing"},
        {VECTOR_UP, 30.0f, "twist, about Axis"},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        GameObject* peg = scene.Ball("peg", Vector3(0.0f, 3.0f, 0.0f), 0.1f);
        // Held in place, so any turn measured on the bar is the bar's own.
        peg->GetComponent<Rigidbody>()->IsKinematic = true;
        GameObject* bar = scene.Box("bar", Vector3(0.0f, 3.0f, 0.0f), Vector3(0.2f, 1.0f, 0.4f));
        Rigidbody* body = bar->AddComponent<Rigidbody>();
        body->UseGravity = false;
        CharacterJoint* joint = bar->AddComponent<CharacterJoint>();
        joint->ConnectedBody = peg->GetComponent<Rigidbody>();
        joint->Axis = VECTOR_UP;
        joint->SwingAxis = VECTOR_RIGHT;
        // The three limits differ by at least 10 degrees and the check allows 6. A bar stopped at
        // 20 degrees where 30 are due would miss by 10, so mixed-up limits fail.
        joint->Swing1Limit = 20.0f;
        joint->Swing2Limit = 50.0f;
        joint->TwistLimit = 30.0f;
        // One step with the finished set-up comes before the spin, so the bar starts turning with
        // the joint in place.
        scene.world.Step(1);
        body->SetAngularVelocity(c.Spin * 4.0f);
        float widest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            scene.world.Step(1);
            // The bar was created without a rotation, so its angle from the identity is the turn
            // so far. The largest one is kept because the bar may swing back from the limit.
            widest = std::max(widest, Math::Angle(Quaternion(1.0f, 0.0f, 0.0f, 0.0f), body->Rotation()));
        }
        EXPECT_NEAR(widest, c.Limit, 6.0f) << c.Which;
        // The bar's centre must stay where it was hung, so the joint has to hold its position as
        // well as limit its turn.
        EXPECT_LT(glm::length(body->Position() - Vector3(0.0f, 3.0f, 0.0f)), 0.02f) << c.Which;
    }
}

TEST(CharacterJoint, ABrokenSetUpLogsOnceAndSwitchesTheJointOff) {
    struct Case {
        const char* Fault;
        bool OwnBody;
        bool Connected;
        Vector3 SwingAxis;
        const char* Logged;
    };
    // In the last row the swing axis is twice as long as the up axis but points the same way, so
    // the check for parallel axes must not depend on length.
    const Case cases[] = {
        {"no body of its own", false, true, VECTOR_RIGHT, "Rigidbody"},
        {"nothing connected", true, false, VECTOR_RIGHT, "missing ConnectedBody"},
        {"axes parallel", true, true, Vector3(0.0f, 2.0f, 0.0f), "not parallel"},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        GameObject* other = scene.Ball("other", Vector3(0.0f, 1.0f, 0.0f), 0.2f);
        GameObject* limb = scene.Ball("limb", Vector3(0.0f, 2.0f, 0.0f), 0.2f);
        // The ball comes with a body, so the case without one has to take it away before the joint
        // is added.
        if (!c.OwnBody) Object::DestroyImmediate(limb->GetComponent<Rigidbody>());
        CharacterJoint* joint = limb->AddComponent<CharacterJoint>();
        if (c.Connected) joint->ConnectedBody = other->GetComponent<Rigidbody>();
        joint->Axis = VECTOR_UP;
        joint->SwingAxis = c.SwingAxis;
        // Ten steps are run so that an error logged on each step would be counted several times.
        // Exactly one is expected.
        scene.world.Step(10);
        EXPECT_EQ(scene.world.Logs().Count(LogLevel::Error), 1) << c.Fault;
        EXPECT_TRUE(scene.world.Logs().Contains(LogLevel::Error, c.Logged))
            << c.Fault << ": " << scene.world.Logs().Dump(LogLevel::Error);
        EXPECT_FALSE(joint->Enabled()) << c.Fault;
        EXPECT_FALSE(joint->IsEngaged()) << c.Fault;
    }
}

// Notes whether its object touched the named one.
class TouchProbe : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override {
        // Once set the flag stays set, so later contacts with other objects do not hide the one
        // looked for.
        touched = touched || c.GameObject->GetName() == other;
    }
    std::string other;
    bool touched = false;
};

// A bone overlapping another at rest, gravity off: which pairs the simulation lets touch.
TEST(CharacterJoint, BonesOfJointedFiguresPassEachOtherButMeetEverythingElse) {
    enum class Other { OwnFigure, OtherFigure, LooseBody, JoinedKeepingCollision };
    struct Case {
        Other Kind;
        bool Touches;
        const char* What;
    };
    const Case cases[] = {
        {Other::OwnFigure, false, "a limb jointed to the same torso"},
        {Other::OtherFigure, false, "a bone of another figure"},
        {Other::LooseBody, true, "a loose body"},
        {Other::JoinedKeepingCollision, true, "a bone joined to it by a joint that keeps collision"},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        Physics::SetGravity(Vector3(0.0f));
        // Bones are cubes of side 0.3. The probe and the other bone are 0.1 apart in x, so they
        // overlap from the start. The torso is 0.6 above them, which leaves a gap of 0.3, so it
        // cannot be what the probe touches.
        const auto bone = [&](const char* name, Vector3 at) {
            Rigidbody* body = scene.Box(name, at, Vector3(0.3f))->AddComponent<Rigidbody>();
            body->UseGravity = false;
            return body;
        };
        // Returns the joint so that the caller can still change it, as the case that keeps
        // collision does.
        const auto join = [](Rigidbody* body, Rigidbody* to) {
            CharacterJoint* joint = body->GetGameObject()->AddComponent<CharacterJoint>();
            joint->ConnectedBody = to;
            joint->Axis = VECTOR_UP;
            joint->SwingAxis = VECTOR_RIGHT;
            return joint;
        };
        Rigidbody* torso = bone("torso", Vector3(0.0f, 0.0f, 0.0f));
        Rigidbody* probe = bone("probe", Vector3(0.0f, -0.6f, 0.0f));
        join(probe, torso);
        Rigidbody* other = bone("other", Vector3(0.1f, -0.6f, 0.0f));
        if (c.Kind == Other::OwnFigure) join(other, torso);
        // The second torso stands 3 units away, clear of the probe, and serves only to make the
        // other bone part of a different figure.
        if (c.Kind == Other::OtherFigure) join(other, bone("torso2", Vector3(3.0f, 0.0f, 0.0f)));
        if (c.Kind == Other::JoinedKeepingCollision) join(other, probe)->EnableCollision = true;
        auto* seen = probe->GetGameObject()->AddComponent<TouchProbe>();
        seen->other = "other";
        // Bodies, joints and the probe are all in place before the first step, so the overlap is
        // first met with the joints already set up.
        scene.world.Step(5);
        EXPECT_EQ(seen->touched, c.Touches) << c.What;
    }
}

}  // namespace
}  // namespace engine
