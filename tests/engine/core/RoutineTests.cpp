/*
 * Checks how coroutines started on a component are resumed, chained, stopped and reported. Runner
 * offers small routines that write a label and the current frame number into its notes, and the
 * fixture supplies a world that moves on when Step is called. A test starts routines, steps some
 * frames and compares the notes, which shows both the order and the frame of each resumption.
 * Several tests also read the engine's running count to see that ended routines are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Runs timed routines and notes when each step ran, in frames.
class Runner : public Behaviour {
public:
    std::vector<std::string> notes;

    // Joins the label and the frame number, so a note taken before the first step reads like
    // "begin@0".
    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    Routine Seconds(float seconds) {
        Note("begin");
        co_await WaitForSeconds{seconds};
        Note("end");
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        Note("real");
    }
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame{};
            Note("frame");
        }
    }
    Routine Until(const bool* flag) {
        // The lambda holds the pointer, not the value, so a change made by the test after the
        // start is seen. The bool must outlive the wait.
        co_await WaitUntil{[flag] { return *flag; }};
        Note("until");
    }
    Routine Child() {
        Note("child");
        co_await NextFrame{};
        Note("child done");
    }
    Routine Parent() {
        co_await Child();
        Note("parent");
    }
    // The co_return makes this a coroutine even though it has no wait, so it is finished as soon
    // as it has run.
    Routine ImmediateChild() { co_return; }
    Routine ParentOfImmediate() {
        co_await ImmediateChild();
        Note("straight on");
    }
    Routine Failing() {
        // Waiting first makes the exception come out during a world step and not out of
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine StopsItself() {
        // The call comes from inside the routine being stopped, so the current step still runs on
        // to the next wait, and the note after that wait must not appear.
        StopAllCoroutines();
        Note("after stop");
        co_await NextFrame{};
        Note("never");
    }
    Routine WaitsFor(Coroutine other) {
        co_await other;
        Note("other finished");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Runner* MakeRunner(const char* name = "runner") {
        return world.CreateObject(name)->AddComponent<Runner>();
    }
    TestWorld world;  // 60 frames per second
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    Runner* runner = MakeRunner();
    runner->StartCoroutine(runner->Seconds(0.5f));
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"begin@0"}));
    world.Step(29);
    EXPECT_EQ(runner->notes.size(), 1u);
    // Half a second at 60 frames per second is 30 frames. After 29 steps the wait still holds, and
    // the note must carry frame 30 although 31 steps have run by now.
    world.Step(2);
    EXPECT_EQ(runner->notes.back(), "end@30");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealtimeOnes) {
    Runner* runner = MakeRunner();
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(runner->Seconds(0.1f));
    runner->StartCoroutine(runner->Realtime(0.1f));
    // A tenth of a second is 6 frames. The realtime wait ends at frame 6 while the game time wait
    // gains nothing in all 60 frames.
    world.Step(60);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"begin@0", "real@6"}));
    Time::SetTimeScale(1.0f);
    // With the scale back at 1 the frozen wait needs its full 6 frames, so it ends at 60 + 6 = 66.
    world.Step(6);
    EXPECT_EQ(runner->notes.back(), "end@66");
}

TEST_F(RoutineTest, NextFrameConditionAndChildRoutines) {
    Runner* runner = MakeRunner();
    bool flag = false;
    runner->StartCoroutine(runner->Frames(2));
    runner->StartCoroutine(runner->Until(&flag));
    runner->StartCoroutine(runner->Parent());
    runner->StartCoroutine(runner->ParentOfImmediate());
    // The other two routines reached their first wait without a note. A child that ends without
    // waiting lets its parent go on within the same start call.
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"child@0", "straight on@0"}));
    world.Step(2);
    // Set after frame 2 has run, so the condition is first found true in frame 3. In frame 1 the
    // parent continues in the same frame in which its child ends.
    flag = true;
    world.Step();
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"child@0", "straight on@0", "frame@1", "child done@1",
                                                       "parent@1", "frame@2", "until@3"}));
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesWhenItEnds) {
    Runner* runner = MakeRunner();
    const Coroutine frames = runner->StartCoroutine(runner->Frames(3));
    runner->StartCoroutine(runner->WaitsFor(frames));
    world.Step(3);
    // Frames(3) ends in frame 3, and the routine awaiting it resumes in that frame, not one later.
    EXPECT_EQ(runner->notes.back(), "other finished@3");
    EXPECT_FALSE(frames.IsRunning());
}

TEST_F(RoutineTest, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
    Runner* first = MakeRunner("first");
    Runner* second = MakeRunner("second");
    first->StartCoroutine(first->Frames(5));
    second->StartCoroutine(second->Frames(5));
    // Frames waits before it notes anything, so stopping here, before a step, must leave the first
    // runner's notes empty.
    first->StopAllCoroutines();
    world.Step(2);
    EXPECT_TRUE(first->notes.empty());
    EXPECT_EQ(second->notes.size(), 2u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfFinishesItsStepThenEnds) {
    Runner* runner = MakeRunner();
    runner->StartCoroutine(runner->StopsItself());
    world.Step(3);
    EXPECT_EQ(runner->notes, (std::vector<std::string>{"after stop@0"}));
    EXPECT_EQ(world.GetEngine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    Runner* hidden = MakeRunner("hidden");
    Runner* doomed = MakeRunner("doomed");
    hidden->StartCoroutine(hidden->Frames(5));
    doomed->StartCoroutine(doomed->Frames(5));
    hidden->GetGameObject()->SetActive(false);
    Object::Destroy(doomed->GetGameObject());
    world.Step(3);
    // Becoming active again must not revive the routine that deactivation stopped. The destroyed
    // runner's notes are left unread, and the running count of zero accounts for its routine.
    hidden->GetGameObject()->SetActive(true);
    world.Step(3);
    EXPECT_TRUE(hidden->notes.empty());
    EXPECT_EQ(world.GetEngine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
    Runner* runner = MakeRunner("broken");
    runner->StartCoroutine(runner->Failing());
    // The exception is thrown in frame 1 and must not escape from Step. It ends up in the error
    // log along with the name of the owning object.
    world.Step(2);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "on 'broken': routine broke"));
    EXPECT_EQ(world.GetEngine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnError) {
    Runner* runner = MakeRunner();
    runner->GetGameObject()->SetActive(false);
    // The error is raised by the start call itself, before any frame runs.
    EXPECT_THROW(runner->StartCoroutine(runner->Frames(1)), std::logic_error);
}

}  // namespace
}  // namespace engine
