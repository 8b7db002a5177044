/*
 * Checks which contact and trigger callbacks physics sends, to whom, how often and with what data.
 * Small listener components write a line per callback into one shared journal, and the tests
 * compare it with the expected lines after stepping a scene. Callbacks that repeat while a contact
 * lasts are mostly counted, because their number depends on how many steps ran. Other tests cover
 * layers, ignored pairs, sleeping bodies, destruction inside a callback and listeners that hear
 * one kind of callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// Shared by the listeners of a scene, so its order is the order in which callbacks arrived. It
// outlives a test and has to be cleared before the next one.
std::vector<std::string> journal;

// Notes "<object>.<callback>:<other object>" for every contact callback.
class ContactLog : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override { Note("Enter", c); }
    // Counts instead of writing to the journal, which would otherwise fill with one line per step.
    // The contact points are copied into a vector of this component, so a test can read them after
    // the callback has returned.
    void OnCollisionStay(const Collision& c) override {
        lastStay = c;
        points.assign(c.Contacts.begin(), c.Contacts.end());
        ++stays;
    }
    void OnCollisionExit(const Collision& c) override { Note("Exit", c); }
    void OnTriggerEnter(Collider* other) override { NoteTrigger("TriggerEnter", other); }
    void OnTriggerStay(Collider*) override { ++triggerStays; }
    void OnTriggerExit(Collider* other) override { NoteTrigger("TriggerExit", other); }

    Collision lastStay;
    std::vector<ContactPoint> points;
    int stays = 0;
    int triggerStays = 0;

private:
    void Note(const char* what, const Collision& c) {
        // A ball named "ball" landing on "floor" gives "ball.Enter:floor".
        journal.push_back(GetGameObject()->GetName() + "." + what + ":" + c.GameObject->GetName());
    }
    void NoteTrigger(const char* what, Collider* other) {
        journal.push_back(GetGameObject()->GetName() + "." + what + ":" + other->GetGameObject()->GetName());
    }
};

// Destroys both parties of the contact. When both carry this component, each object may be asked
// to go twice, once from either side.
class DestroyOnContact : public Behaviour {
public:
    void OnCollisionEnter(const Collision& c) override {
        Object::Destroy(GetGameObject());
        Object::Destroy(c.GameObject);
    }
};

// Each hears one callback only; "<object>.<callback>:<other>/<points>".
void NoteHeard(const Component& self, const char* what, const Collision& c) {
    // The number after the slash is the count of contact points, so a ball resting on one point
    // gives "ball.Stay:floor/1" and an exit, which carries none, ends in "/0".
    journal.push_back(self.GetGameObject()->GetName() + "." + what + ":" + c.GameObject->GetName() + "/" +
                      std::to_string(c.Contacts.size()));
}
struct HearsEnter : Behaviour {
    void OnCollisionEnter(const Collision& c) override { NoteHeard(*this, "Enter", c); }
};
struct HearsStay : Behaviour {
    void OnCollisionStay(const Collision& c) override {
        // Writes a line for the first stay alone, while the counter goes on rising for tests that
        // want the number.
        if (++stays == 1) NoteHeard(*this, "Stay", c);
    }
    int stays = 0;
};
struct HearsExit : Behaviour {
    void OnCollisionExit(const Collision& c) override { NoteHeard(*this, "Exit", c); }
};

class ContactTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // Returns the journal lines that begin with the prefix, in the order they were written.
    // Calling rfind from position 0 can match only at the start, so "ball.Exit" does not pick up
    // "floor.Exit:ball".
    std::vector<std::string> Entries(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : journal) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
    PhysicsScene scene;
};

TEST_F(ContactTest, CollisionEntersStaysAndExitsOnce) {
    GameObject* floor = scene.Floor();
    floor->AddComponent<ContactLog>();
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 1.0f, 0.0f), 0.5f);
    auto* log = ball->AddComponent<ContactLog>();
    scene.world.StepSeconds(1.5f);
    // The order between the two sides is left open, but a second enter from either of them would
    // fail the test.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("ball.Enter:floor", "floor.Enter:ball"));
    EXPECT_GT(log->stays, 10);
    EXPECT_EQ(log->lastStay.Collider, floor->GetComponent<Collider>());
    // The floor has a collider and no body, so the collision names the collider and leaves the
    // body null.
    EXPECT_EQ(log->lastStay.Rigidbody, nullptr);
    ASSERT_FALSE(log->points.empty());
    EXPECT_NEAR(log->points[0].Normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(log->points[0].Point.y, 0.0f, 0.02f);

    // Throws the resting ball upwards so that the contact ends, which must give one exit on each
    // side.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 8.0f, 0.0f));
    scene.world.StepSeconds(0.2f);
    EXPECT_EQ(Entries("ball.Exit"), (std::vector<std::string>{"ball.Exit:floor"}));
    EXPECT_EQ(Entries("floor.Exit"), (std::vector<std::string>{"floor.Exit:ball"}));
}

TEST_F(ContactTest, EnterCarriesTheImpactVelocity) {
    scene.Floor();
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 2.0f, 0.0f), 0.5f);
    struct Impact : Behaviour {
        void OnCollisionEnter(const Collision& c) override { velocity = c.RelativeVelocity; }
        Vector3 velocity{0.0f};
    };
    auto* impact = ball->AddComponent<Impact>();
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, -10.0f, 0.0f));
    scene.world.StepSeconds(0.5f);
    // The velocity is that of the other side relative to the listener. The ball moves at about -10
    // and the floor at 0, which gives about +10.
    EXPECT_GT(impact->velocity.y, 9.0f) << "the floor rushes up at the ball";
}

TEST_F(ContactTest, TriggerReportsEnterAndExitOnceEach) {
    GameObject* zone = scene.Box("zone", Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f));
    zone->GetComponent<Collider>()->IsTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = scene.Ball("ball", Vector3(0.0f), 0.25f);
    ball->AddComponent<ContactLog>();
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    body->UseGravity = false;
    // The zone covers z from 4 to 6. At 5 units a second the ball of radius 0.25 reaches it after
    // 0.75 seconds and is clear of it after 1.25, well within the two seconds stepped.
    body->SetVelocity(Vector3(0.0f, 0.0f, 5.0f));
    scene.world.StepSeconds(2.0f);
    EXPECT_THAT(Entries("zone."), ::testing::ElementsAre("zone.TriggerEnter:ball", "zone.TriggerExit:ball"));
    EXPECT_THAT(Entries("ball."), ::testing::ElementsAre("ball.TriggerEnter:zone", "ball.TriggerExit:zone"));
    EXPECT_GT(zoneLog->triggerStays, 10);
    EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-3f) << "triggers do not push";
}

// Kinematic limbs below one root share a compound. Walked through a trigger zone, each limb
// enters and leaves once as it crosses an edge, goes on being reported while the whole compound
// is inside, and one swung out of the zone and back leaves and enters again on its own.
TEST_F(ContactTest, LimbsCrossingATriggerZoneEnterAndLeaveEachOnTheirOwn) {
    GameObject* zone = scene.Box("zone", Vector3(0.0f, 1.5f, 0.0f), Vector3(4.0f));
    zone->GetComponent<Collider>()->IsTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Transform* root = scene.world.CreateObject("root")->GetTransform();
    root->SetPosition(Vector3(-5.0f, 0.0f, 0.0f));
    std::vector<Transform*> limbs;
    for (const char* name : {"left", "right"}) {
        GameObject* limb = scene.world.CreateObject(name, root);
        // The first limb goes to the left and the second to the right. Index 1 below is therefore
        // the right limb.
        limb->GetTransform()->SetLocalPosition(Vector3(limbs.empty() ? -0.6f : 0.6f, 1.5f, 0.0f));
        limb->AddComponent<BoxCollider>()->Size = Vector3(0.5f);
        limb->AddComponent<Rigidbody>()->IsKinematic = true;
        limbs.push_back(limb->GetTransform());
    }
    // One world step follows each move of 0.1, so the limbs cross an edge gradually and do not
    // jump over it.
    const auto walk = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            root->SetPosition(root->Position() + Vector3(0.1f, 0.0f, 0.0f));
            scene.world.Step(1);
        }
    };
    // Fifty moves of 0.1 bring the root from x = -5 to 0. The right limb's front edge is 0.85
    // ahead of the root and meets the zone's edge at -2 first. The left limb's is 0.35 behind the
    // root and follows later.
    walk(50);
    ASSERT_THAT(Entries("zone."),
                ::testing::ElementsAre("zone.TriggerEnter:right", "zone.TriggerEnter:left"));
    const int stays = zoneLog->triggerStays;
    const int64_t steps = scene.world.GetEngine().FixedStepCount();
    scene.world.Step(5);
    // Compared with the number of fixed steps that really ran, as world steps and fixed steps need
    // not match one to one. Two limbs give two reports for each fixed step.
    EXPECT_EQ(zoneLog->triggerStays - stays, 2 * (scene.world.GetEngine().FixedStepCount() - steps))
        << "both limbs stay reported while all is inside";
    // With the root at 0 this puts the right limb at x = 4, outside the zone's edge at 2, while
    // the left one stays inside. Moving it back must give a second enter for that limb alone.
    limbs[1]->SetLocalPosition(Vector3(4.0f, 1.5f, 0.0f));
    scene.world.Step(2);
    limbs[1]->SetLocalPosition(Vector3(0.6f, 1.5f, 0.0f));
    scene.world.Step(2);
    walk(50);
    EXPECT_THAT(Entries("zone."), ::testing::ElementsAre("zone.TriggerEnter:right", "zone.TriggerEnter:left",
                                                         "zone.TriggerExit:right", "zone.TriggerEnter:right",
                                                         "zone.TriggerExit:right", "zone.TriggerExit:left"));
}

TEST_F(ContactTest, LimbsWaitingAcrossATriggerZonesEdgeAreHeardOnceEachAsTheyCross) {
    GameObject* zone = scene.Box("zone", Vector3(0.0f, 1.5f, 0.0f), Vector3(4.0f));
    zone->GetComponent<Collider>()->IsTrigger = true;
    zone->AddComponent<ContactLog>();
    // The zone spans x from -2 to 2: the outer limb waits well outside it, the inner one inside.
    Transform* root = scene.world.CreateObject("root")->GetTransform();
    // Puts the outer limb at x = 3, covering 2.75 to 3.25, and the inner one at x = 1, covering
    // 0.75 to 1.25.
    root->SetPosition(Vector3(2.0f, 0.0f, 0.0f));
    for (const char* name : {"outer", "inner"}) {
        GameObject* limb = scene.world.CreateObject(name, root);
        limb->GetTransform()->SetLocalPosition(Vector3(name[0] == 'o' ? 1.0f : -1.0f, 1.5f, 0.0f));
        limb->AddComponent<BoxCollider>()->Size = Vector3(0.5f);
        limb->AddComponent<Rigidbody>()->IsKinematic = true;
    }
    const auto move = [&](int steps, float dx) {
        for (int i = 0; i < steps; ++i) {
            // The small shift in z alternates in sign, so the root is moved on every step even
            // when dx is 0. Waiting is thus tested on limbs that keep moving without getting
            // anywhere.
            root->SetPosition(root->Position() + Vector3(dx, 0.0f, i % 2 ? 0.01f : -0.01f));
            scene.world.Step(1);
        }
    };
    move(20, 0.0f);
    EXPECT_THAT(Entries("zone."), ::testing::ElementsAre("zone.TriggerEnter:inner"));
    // Walking on, the outer limb comes in as it crosses, and then the inner one leaves by the far side.
    move(12, -0.1f);
    EXPECT_THAT(Entries("zone."),
                ::testing::ElementsAre("zone.TriggerEnter:inner", "zone.TriggerEnter:outer"));
    // The 12 moves before this took the root to 0.8 and the outer limb across the edge. These 23
    // take it to -1.5, where the inner limb covers -2.75 to -2.25 and has left, while the outer
    // one at -0.5 is still inside.
    move(23, -0.1f);
    move(20, 0.0f);
    EXPECT_THAT(Entries("zone."), ::testing::ElementsAre("zone.TriggerEnter:inner", "zone.TriggerEnter:outer",
                                                         "zone.TriggerExit:inner"));
}

TEST_F(ContactTest, SleepingBodyGoesOnReportingItsContactsAndOverlaps) {
    scene.Floor();
    GameObject* zone = scene.Box("zone", Vector3(0.0f, 0.5f, 0.0f), Vector3(2.0f));
    zone->GetComponent<Collider>()->IsTrigger = true;
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 0.5f, 0.0f), 0.5f);
    auto* log = ball->AddComponent<ContactLog>();
    scene.world.StepSeconds(2.0f);
    // The rest of the test is about a sleeping body, so it stops here if the ball is still awake.
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    const int stays = log->stays;
    const int triggerStays = log->triggerStays;
    scene.world.StepSeconds(1.0f);
    // More than 40 further reports within one second show that they keep coming on a body that no
    // longer moves.
    EXPECT_GT(log->stays, stays + 40);
    EXPECT_GT(log->triggerStays, triggerStays + 40);
    EXPECT_FALSE(log->points.empty());
    // Falling asleep must not look like the end of a contact, so the journal still holds just the
    // two enters.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("ball.Enter:floor", "ball.TriggerEnter:zone"));

    // Setting a velocity wakes the ball. In half a second at 8 it can cover up to 4 units, and it
    // needs 1.5 to clear the zone, so the overlap has to end.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 0.0f, 8.0f));
    scene.world.StepSeconds(0.5f);
    EXPECT_THAT(Entries("ball.TriggerExit"), ::testing::ElementsAre("ball.TriggerExit:zone"));
}

TEST_F(ContactTest, ChildCollidersReportToTheirObjectAndToTheBodyOnce) {
    scene.Floor();
    GameObject* root = scene.world.CreateObject("root");
    root->GetTransform()->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    root->AddComponent<Rigidbody>();
    root->AddComponent<ContactLog>();
    root->AddComponent<SphereCollider>()->Radius = 0.5f;
    // The arm has a collider and no body of its own, so it moves as a part of the root's body.
    // Both spheres hang at the same height, 2 units apart, and each lands on the floor by itself.
    GameObject* arm = scene.world.CreateObject("arm", root->GetTransform());
    arm->GetTransform()->SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    arm->AddComponent<SphereCollider>()->Radius = 0.5f;
    arm->AddComponent<ContactLog>();
    scene.world.StepSeconds(1.0f);
    EXPECT_EQ(Entries("arm.Enter"), (std::vector<std::string>{"arm.Enter:floor"}));
    EXPECT_EQ(Entries("root.Enter"), (std::vector<std::string>{"root.Enter:floor", "root.Enter:floor"}))
        << "once for its own collider, once for the arm's";
}

TEST_F(ContactTest, LayersSwitchedOffInTheMatrixPassThrough) {
    // Set before any object is made. The floor is moved to layer 9 and the ball stays on the layer
    // it was created with.
    scene.world.GetEngine().Settings().Physics.SetLayersCollide(0, 9, false);
    GameObject* floor = scene.Floor();
    floor->SetLayer(9);
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 1.0f, 0.0f), 0.5f);
    ball->AddComponent<ContactLog>();
    scene.world.StepSeconds(1.0f);
    // The floor's top is at 0, so a ball below -1 has fallen through it.
    EXPECT_LT(ball->GetTransform()->Position().y, -1.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), -VECTOR_UP)) << "queries still see the layer";
}

TEST_F(ContactTest, IgnoredColliderPairPassesThroughWhileOthersStillCollide) {
    GameObject* floor = scene.Floor();
    GameObject* ghost = scene.Ball("ghost", Vector3(0.0f, 1.0f, 0.0f), 0.5f);
    GameObject* solid = scene.Ball("solid", Vector3(3.0f, 1.0f, 0.0f), 0.5f);
    // The pair is given as ghost and floor but asked for as floor and ghost, so the order of the
    // two must not matter.
    Physics::IgnoreCollision(ghost->GetComponent<Collider>(), floor->GetComponent<Collider>());
    EXPECT_TRUE(
        Physics::GetIgnoreCollision(floor->GetComponent<Collider>(), ghost->GetComponent<Collider>()));
    scene.world.StepSeconds(1.0f);
    EXPECT_LT(ghost->GetTransform()->Position().y, -1.0f);
    // The second ball comes to rest with its centre at its radius, which shows that the floor
    // still carries others.
    EXPECT_NEAR(solid->GetTransform()->Position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, ALayerChangeOfAMovingBodyTakesEffectAtOnce) {
    scene.world.GetEngine().Settings().Physics.SetLayersCollide(9, 0, false);
    scene.Box("wall", Vector3(0.0f, 0.0f, 3.0f), Vector3(4.0f, 4.0f, 0.5f));
    GameObject* runner = scene.Ball("runner", Vector3(0.0f), 0.25f);
    runner->AddComponent<ContactLog>();
    Rigidbody* body = runner->GetComponent<Rigidbody>();
    body->UseGravity = false;
    body->SetVelocity(Vector3(0.0f, 0.0f, 4.0f));
    // At 4 units a second the runner covers 1.6, so its front is at z = 1.85 and still short of
    // the wall's face at 2.75. The layer changes while it is moving freely.
    scene.world.StepSeconds(0.4f);
    runner->SetLayer(9);  // just before it reaches the wall
    scene.world.StepSeconds(1.0f);
    EXPECT_GT(runner->GetTransform()->Position().z, 4.0f) << "went through";
    EXPECT_TRUE(journal.empty());

    runner->SetLayer(0);
    body->SetVelocity(Vector3(0.0f, 0.0f, -4.0f));
    scene.world.StepSeconds(1.0f);
    // The wall's far face is at z = 3.25, so a ball of radius 0.25 is stopped at 3.5. Unblocked it
    // would have gone back by 4 units and ended below 3.
    EXPECT_GT(runner->GetTransform()->Position().z, 3.0f) << "blocked on the way back";
    EXPECT_EQ(Entries("runner.Enter"), (std::vector<std::string>{"runner.Enter:wall"}));
}

TEST_F(ContactTest, DestroyingBothPartiesInsideACallbackIsSafe) {
    struct Counter : Behaviour {
        void OnCollisionEnter(const Collision&) override { ++enters; }
        int enters = 0;
    };
    GameObject* a = scene.Ball("a", Vector3(0.0f), 0.5f);
    GameObject* b = scene.Ball("b", Vector3(3.0f, 0.0f, 0.0f), 0.5f);
    // Sits 2 units above the point where the other two meet. Spheres of radius 0.5 touch at 1, so
    // it should hear nothing, and any enter counted here would be a stray one.
    GameObject* witness = scene.Ball("witness", Vector3(1.5f, 2.0f, 0.0f), 0.5f);
    witness->AddComponent<Counter>();
    for (GameObject* ball : {a, b, witness}) ball->GetComponent<Rigidbody>()->UseGravity = false;
    a->AddComponent<DestroyOnContact>();
    b->AddComponent<DestroyOnContact>();
    // The surfaces are 2 units apart and close at 6 a second, so the balls meet at x = 1.5 after
    // about a third of a second.
    a->GetComponent<Rigidbody>()->SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    b->GetComponent<Rigidbody>()->SetVelocity(Vector3(-3.0f, 0.0f, 0.0f));
    // The plain pointers must not be used once the objects are gone. These references turn empty
    // instead and can still be asked.
    Ref<GameObject> first(a), second(b);
    scene.world.StepSeconds(1.0f);
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(scene.world.Logs().Count(LogLevel::Error), 0) << scene.world.Logs().Dump(LogLevel::Error);
    EXPECT_EQ(witness->GetComponent<Counter>()->enters, 0);
    // The sphere reaches up to y = 1 around the meeting point, and the witness begins at 1.5, so
    // whatever was found here would belong to the destroyed pair.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(1.5f, 0.0f, 0.0f), 1.0f).empty())
        << "their colliders left the world";
}

// Whoever listens on either side gets what it listens for, with the contact points of the step,
// however little the other side hears.
TEST(ContactListeners, EachSideHearsJustTheCallbacksItListensFor) {
    // The values are separate bits, so ENTER | STAY gives 3 and adds both listeners to one object.
    enum Hears { NONE = 0, ENTER = 1, STAY = 2, EXIT = 4 };
    const auto give = [](GameObject& object, int hears) {
        if (hears & ENTER) object.AddComponent<HearsEnter>();
        if (hears & STAY) object.AddComponent<HearsStay>();
        if (hears & EXIT) object.AddComponent<HearsExit>();
    };
    struct Case {
        int ball;
        int floor;
        std::vector<std::string> heard;
    };
    // Each row names what the ball and the floor listen for, then the journal expected in that
    // exact order. A side that listens for nothing must leave no line and must not keep the other
    // side from hearing its own.
    const std::vector<Case> cases = {
        {ENTER, EXIT, {"ball.Enter:floor/1", "floor.Exit:ball/0"}},
        {NONE, ENTER | STAY, {"floor.Enter:ball/1", "floor.Stay:ball/1"}},
        {STAY, NONE, {"ball.Stay:floor/1"}},
        {EXIT, NONE, {"ball.Exit:floor/0"}},
        {NONE, NONE, {}},
    };
    for (const Case& c : cases) {
        PhysicsScene world;
        // The fixture's SetUp does not run for this plain test, and the rows share one journal, so
        // it is cleared for each row.
        journal.clear();
        give(*world.Floor(), c.floor);
        GameObject* ball = world.Ball("ball", Vector3(0.0f, 0.6f, 0.0f), 0.5f);
        give(*ball, c.ball);
        world.world.StepSeconds(1.0f);
        // Ends the contact after a second of rest, so that rows with an exit listener have
        // something to hear.
        ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 8.0f, 0.0f));
        world.world.StepSeconds(0.2f);
        EXPECT_EQ(journal, c.heard) << "ball " << c.ball << ", floor " << c.floor;
    }
}

// A pair that touched while nobody listened is heard from the step after a listener joins, and
// its end too.
TEST_F(ContactTest, AListenerJoiningAPairThatAlreadyTouchesHearsItFromThenOn) {
    scene.Floor();
    GameObject* ball = scene.Ball("ball", Vector3(0.0f, 0.6f, 0.0f), 0.5f);
    scene.world.StepSeconds(1.0f);
    // Added after a second of stepping, when the ball already lies on the floor, so the contact
    // began without a listener.
    auto* stay = ball->AddComponent<HearsStay>();
    ball->AddComponent<HearsExit>();
    scene.world.StepSeconds(0.5f);
    EXPECT_GT(stay->stays, 20);
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 8.0f, 0.0f));
    scene.world.StepSeconds(0.2f);
    // The first stay still carries its contact point although the pair had been touching unheard,
    // and the exit follows as a single line.
    EXPECT_EQ(journal, (std::vector<std::string>{"ball.Stay:floor/1", "ball.Exit:floor/0"}));
}

}  // namespace
}  // namespace engine
