/*
 * Steps a TestWorld through frames and checks when components get their callbacks and when removed
 * objects really go. The behaviours defined here write into a journal shared by the whole file,
 * and the tests compare it with the exact sequence they expect. Awake and OnEnable run while a
 * component is being added, whereas Start, the update passes and queued removals need a Step, so
 * many tests step first and look afterwards. Tests that change the time scale, the fixed step or
 * the log sink put them back themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Kept at namespace scope because AddComponent builds the behaviours without arguments, so they
// have no way to reach the fixture.
std::vector<std::string> journal;

// Writes every callback it receives into the journal as "<object>.<callback>".
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // GetName gives the object's name, so Awake on the object "a" is written as "a.Awake" and
    // entries of several objects can be told apart.
    void Note(const char* callback) { journal.push_back(GetName() + "." + callback); }
};

// Overrides nothing, so its callback set is empty; it also serves as a plain marker to search for.
class Idle : public Behaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and so a new world, for each test, but the journal outlives
    // them and would carry entries over.
    void SetUp() override { journal.clear(); }
    TestWorld world;
};

TEST_F(LifecycleTest, OverriddenCallbacksAreKnownAtCompileTime) {
    const ComponentType& recorder = ComponentType::Of<Recorder>();
    EXPECT_TRUE(recorder.Overrides(Callback::Update));
    EXPECT_TRUE(recorder.Overrides(Callback::OnDestroy));
    // FixedUpdate is the one frame callback that Recorder leaves out. No Recorder is created here:
    // the answer comes from the type alone.
    EXPECT_FALSE(recorder.Overrides(Callback::FixedUpdate));
    EXPECT_EQ(ComponentType::Of<Idle>().Callbacks(), 0u);
}

// What the object's components could hear of contacts follows them as they come and go, and
// into copies; disabled ones still count.
TEST_F(LifecycleTest, AnObjectKnowsWhichContactCallbacksItsComponentsAnswer) {
    struct Bumps : Behaviour {
        void OnCollisionEnter(const Collision&) override {}
    };
    struct Zone : Behaviour {
        void OnTriggerExit(Collider*) override {}
    };
    GameObject* object = world.CreateObject("object");
    object->AddComponent<Recorder>();
    // Recorder overrides seven callbacks, but none of them is about contacts, so the set stays
    // empty.
    EXPECT_EQ(object->ContactCallbacks(), 0u);
    auto* bumps = object->AddComponent<Bumps>();
    object->AddComponent<Zone>()->SetEnabled(false);
    // Combining two callbacks gives a CallbackSet; the single callback compared at the end needs a
    // cast to become one.
    const CallbackSet both = Callback::OnCollisionEnter | Callback::OnTriggerExit;
    EXPECT_EQ(object->ContactCallbacks(), both);
    EXPECT_EQ(Object::Instantiate(*object)->ContactCallbacks(), both);
    // Destroy only queues the removal, so the set is read again after a Step. With Bumps gone,
    // only Zone's bit may remain, although Zone is disabled.
    Object::Destroy(bumps);
    world.Step();
    EXPECT_EQ(object->ContactCallbacks(), static_cast<CallbackSet>(Callback::OnTriggerExit));
}

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeTheFirstUpdate) {
    GameObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>();
    GameObject* b = world.CreateObject("b");
    b->AddComponent<Recorder>();
    // The pair for "a" is complete before "b" exists, and Start is absent because no frame has run
    // yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    world.Step();
    // Each pass visits both objects before the next pass begins: both Starts, then both Updates,
    // then both LateUpdates.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationOfAnAncestorDrivesOnEnableAndOnDisable) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent->GetTransform());
    auto* recorder = child->AddComponent<Recorder>();
    // Uses up the one Start call, so that it cannot show up in the sequences compared below.
    world.Step();
    journal.clear();

    parent->SetActive(false);
    // The child's own flag stays set while its parent is off; only the state combined with its
    // ancestors changes.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    recorder->SetEnabled(false);  // no second OnDisable: it is already off
    parent->SetActive(true);      // disabled behaviour stays off
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
    recorder->SetEnabled(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnEnable", "child.Update",
                                                 "child.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnlyWhenFirstActivated) {
    GameObject* object = world.CreateObject("sleeper");
    // Switched off before the component is added, because adding one to an active object would run
    // Awake at once.
    object->SetActive(false);
    object->AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start",
                                                 "sleeper.Update", "sleeper.LateUpdate"}));
}

// Destroys its own object from Update and then keeps using it.
class SelfDestroyer : public Behaviour {
public:
    void Update() override {
        // Only queues the removal, so the object can still be used for the rest of this Update.
        Destroy(GetGameObject());
        journal.push_back(GetGameObject()->IsAlive() ? "still alive" : "gone");
    }
};

TEST_F(LifecycleTest, DestroyTakesEffectAfterTheCallbackReturns) {
    GameObject* doomed = world.CreateObject("doomed");
    doomed->AddComponent<SelfDestroyer>();
    GameObject* child = world.CreateObject("child", doomed->GetTransform());
    child->AddComponent<Recorder>();
    // Turns false once the object is removed. The raw pointer gives no such sign and must not be
    // followed after the Step.
    const Ref<GameObject> ref(doomed);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.front(), "child.Awake");
    // The child's OnDisable and OnDestroy directly follow "still alive", with no child.Update or
    // child.LateUpdate between them. The removal is therefore carried out as soon as the callback
    // has returned, not at the end of the frame, and takes the children along.
    const std::vector<std::string> tail(journal.end() - 3, journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"still alive", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(world.GetEngine().ObjectCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    GameObject* object = world.CreateObject("late");
    const Ref<GameObject> ref(object);
    // Due after 0.5 s of scaled time: 0.4 s is too early, the following second counts for nothing
    // at time scale 0, and the last 0.2 s brings the total to 0.6 s.
    Object::Destroy(object, 0.5f);
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

// Removals that fall due in the same frame go in the order they were asked for, whatever
// their delays; one not yet due waits.
TEST_F(LifecycleTest, DelayedDestroysDueTogetherGoInTheOrderAsked) {
    // Sorted by delay, the first three would go b, c, a, so the expected a, b, c can only come
    // from the order of the requests.
    const std::pair<const char*, float> asked[] = {{"a", 0.2f}, {"b", 0.05f}, {"c", 0.1f}, {"d", 2.0f}};
    for (const auto& [name, delay] : asked) {
        GameObject* object = world.CreateObject(name);
        object->AddComponent<Recorder>();
        Object::Destroy(object, delay);
    }
    // Runs a first frame before the journal is cleared. It must cover less than b's 0.05 s, or
    // b.OnDestroy would be wiped and missing below.
    world.Step();
    journal.clear();
    // One long frame carries a, b and c past their delays together; several short ones would let
    // them go by delay. The 2 s of "d" are not up, so one object is left.
    world.GetEngine().Tick(0.25f);
    std::vector<std::string> destroyed;
    for (const std::string& line : journal) {
        // Drops the update and OnDisable entries, which are not what is being ordered here.
        if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a.OnDestroy", "b.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(world.GetEngine().ObjectCount(), 1);
}

TEST_F(LifecycleTest, DestroyImmediateRunsOnDisableThenOnDestroyNow) {
    GameObject* object = world.CreateObject("now");
    object->AddComponent<Recorder>();
    // Removes the Awake and OnEnable entries. No Step follows, so whatever is in the journal
    // afterwards was written inside DestroyImmediate.
    journal.clear();
    Object::DestroyImmediate(object);
    EXPECT_EQ(journal, (std::vector<std::string>{"now.OnDisable", "now.OnDestroy"}));
}

TEST_F(LifecycleTest, EmptyRefThrowsWhenFollowed) {
    GameObject* object = world.CreateObject("target");
    Ref<Recorder> ref(object->AddComponent<Recorder>());
    // Both refs follow the object rather than each other, so its removal empties the two of them.
    Ref<Recorder> copy = ref;
    EXPECT_TRUE(ref);
    Object::DestroyImmediate(object);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ref.Get(), nullptr);
    // Get hands back null for an empty ref, while the arrow throws, so a missing object cannot be
    // followed by mistake. A ref that was never set behaves the same.
    EXPECT_THROW(ref->GetName(), EmptyReferenceError);
    EXPECT_THROW(Ref<Recorder>()->GetName(), EmptyReferenceError);
}

// Throws from Update; the engine must log it and carry on with the next component.
class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
    // Registers the type under the name that the expected log line starts with.
    Registry::Instance().Component<Thrower>("Thrower");
    // Created first so that its Update comes before that of "good"; good.Update in the journal
    // then shows that the pass went on after the exception.
    world.CreateObject("bad")->AddComponent<Thrower>();
    world.CreateObject("good")->AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "Thrower.Update on 'bad': boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good.Update"), journal.end());
}

// Runs a request once, from inside its first Update.
class Once : public Behaviour {
public:
    std::function<void()> Request;
    void Update() override {
        // The exchange empties Request before the call, so later Updates do nothing even if the
        // request throws. The callable lives in a temporary until the call returns, so it may
        // remove its own component. Calling an empty std::function would throw, hence the check.
        if (Request) std::exchange(Request, nullptr)();
    }
};

TEST_F(LifecycleTest, RemovalsThatCannotBeDoneAreRefusedAtOnceAndLaterOnesStillTakeEffect) {
    struct Case {
        const char* expected;
        std::function<void(GameObject&)> request;
    };
    // Covers a Transform removed with no delay, with a delay and at once, and then a delay that is
    // not a number. NaN compares false with every number, so such a removal would never fall due.
    const Case cases[] = {
        {"Destroy: the Transform of 'victim'", [](GameObject& o) { Object::Destroy(o.GetTransform()); }},
        {"Destroy: the Transform of 'victim'",
         [](GameObject& o) { Object::Destroy(o.GetTransform(), 0.1f); }},
        {"DestroyImmediate: the Transform of 'victim'",
         [](GameObject& o) { Object::DestroyImmediate(o.GetTransform()); }},
        {"Destroy: the delay for 'victim' is not a number",
         [](GameObject& o) { Object::Destroy(&o, std::numeric_limits<float>::quiet_NaN()); }},
    };
    for (const Case& c : cases) {
        // Each request is made once from the test itself and once from inside an Update, where
        // removals are normally held back.
        for (const bool insideCallback : {false, true}) {
            world.Logs().Clear();
            GameObject* victim = world.CreateObject("victim");
            const Ref<GameObject> kept(victim);
            if (insideCallback) {
                victim->AddComponent<Once>()->Request = [&c, victim] { c.request(*victim); };
            } else {
                c.request(*victim);
            }
            // Ten frames followed by a count of exactly one error show that the refusal is logged
            // once and not repeated each frame.
            EXPECT_NO_THROW(world.Step(10)) << c.expected;
            EXPECT_EQ(world.Logs().Count(LogLevel::Error), 1) << world.Logs().Dump(LogLevel::Error);
            EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, c.expected))
                << world.Logs().Dump(LogLevel::Error);
            // Stops the test on failure, since the victim is used again below and must still
            // exist.
            ASSERT_TRUE(kept) << c.expected;

            GameObject* later = world.CreateObject("later");
            const Ref<GameObject> laterRef(later);
            // Removes itself during its Update while the victim is removed from outside; a single
            // Step must settle both, which shows that the refused request left nothing stuck in
            // the queue.
            later->AddComponent<Once>()->Request = [later] { Object::Destroy(later); };
            Object::Destroy(victim);
            EXPECT_NO_THROW(world.Step()) << c.expected;
            EXPECT_FALSE(kept) << c.expected;
            EXPECT_FALSE(laterRef) << c.expected;
        }
    }
}

// A log that fails on errors, so that a callback's failure escapes the frame.
class FailingSink : public LogSink {
public:
    // Throws while the engine is reporting Thrower's exception, so the second one leaves Step.
    // Lines of other levels are dropped.
    void Write(LogLevel level, std::string_view) override {
        if (level == LogLevel::Error) throw std::runtime_error("log failed");
    }
};

TEST_F(LifecycleTest, AFailureThatEscapesTheFrameLeavesTheFrameLoopWhole) {
    world.CreateObject("bad")->AddComponent<Thrower>();
    FailingSink failing;
    LogSink* previous = Log::SetSink(&failing);
    EXPECT_THROW(world.Step(), std::runtime_error);
    // The failing sink is a local object, so the log must let go of it before the test ends, and
    // before the next frame logs the exception that "bad" throws again.
    Log::SetSink(previous);

    // Components that join while a pass runs wait for the pass to end; it must have ended.
    world.CreateObject("joining")->AddComponent<Recorder>();
    journal.clear();
    world.Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "joining.Update"), journal.end());
}

class StepCounter : public Behaviour {
public:
    // Called once for each fixed step, so the counter shows how many steps a frame ran.
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

TEST_F(LifecycleTest, AFrameRunsABoundedNumberOfFixedSteps) {
    auto& counter = *world.CreateObject("counter")->AddComponent<StepCounter>();
    // Too small and too large a step are both refused with an exception; 1e-40 is below the
    // smallest normal float.
    EXPECT_THROW(Time::SetFixedDeltaTime(1e-40f), std::invalid_argument);
    EXPECT_THROW(Time::SetFixedDeltaTime(2.0f), std::invalid_argument);
    Time::SetFixedDeltaTime(Time::MIN_FIXED_DELTA_TIME);
    // The smallest step with time running a hundred times faster asks for more steps than a frame
    // may run, so the count must land exactly on the limit.
    Time::SetTimeScale(100.0f);
    world.Step();
    EXPECT_EQ(counter.steps, Time::MAX_FIXED_STEPS_PER_FRAME);
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(0.02f);
}

TEST_F(LifecycleTest, FindObjectsOfTypeUsesActiveObjectsInHierarchyOrder) {
    GameObject* first = world.CreateObject("first");
    GameObject* second = world.CreateObject("second");
    GameObject* nested = world.CreateObject("nested", first->GetTransform());
    GameObject* hidden = world.CreateObject("hidden");
    // Added in an order that differs from the hierarchy, so neither the order of adding nor of
    // creation gives the expected first, nested, second: "nested" comes right after its parent
    // though it was created after "second".
    for (GameObject* o : {second, nested, first, hidden}) o->AddComponent<Idle>();
    hidden->SetActive(false);
    std::vector<std::string> names;
    for (Idle* idle : world.GetEngine().FindObjectsOfType<Idle>()) names.push_back(idle->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "nested", "second"}));
}

}  // namespace
}  // namespace engine
