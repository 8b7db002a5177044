/*
 * Proves that an InputState can be rebuilt from its journal. Scripted frames drive a live state,
 * whose journal collects the events; the same events are applied to a second state, and the two
 * are compared after each frame. Both states must begin the frame before events reach them, since
 * the pressed and released edges and the deltas belong to one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {
namespace {

// Keeps the events in the order they were noted, which is the order they have to be replayed in.
struct Journal : InputJournal {
    void Noted(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

// Compares what the two states report through their getters. Mouse and pad buttons are key codes
// too, so the key loop covers them. The frame number is there only to label failures.
void ExpectSame(const InputState& a, const InputState& b, int frame) {
    for (int key = 0; key < KEY_CODE_COUNT; ++key) {
        const auto code = static_cast<KeyCode>(key);
        EXPECT_EQ(a.Held(code), b.Held(code)) << "frame " << frame << " key " << key;
        EXPECT_EQ(a.Pressed(code), b.Pressed(code)) << "frame " << frame << " key " << key;
        EXPECT_EQ(a.Released(code), b.Released(code)) << "frame " << frame << " key " << key;
    }
    EXPECT_EQ(a.MousePosition(), b.MousePosition()) << "frame " << frame;
    EXPECT_EQ(a.MouseDelta(), b.MouseDelta()) << "frame " << frame;
    EXPECT_EQ(a.ScrollDelta(), b.ScrollDelta()) << "frame " << frame;
    EXPECT_EQ(a.PadCount(), b.PadCount()) << "frame " << frame;
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis)
        EXPECT_EQ(a.Pad(static_cast<PadAxis>(axis)), b.Pad(static_cast<PadAxis>(axis))) << "frame " << frame;
    // An ASSERT, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(a.Touches().size(), b.Touches().size()) << "frame " << frame;
    for (size_t i = 0; i < a.Touches().size(); ++i) {
        EXPECT_EQ(a.Touches()[i].FingerId, b.Touches()[i].FingerId) << "frame " << frame;
        EXPECT_EQ(a.Touches()[i].Position, b.Touches()[i].Position) << "frame " << frame;
        EXPECT_EQ(a.Touches()[i].DeltaPosition, b.Touches()[i].DeltaPosition) << "frame " << frame;
        EXPECT_EQ(a.Touches()[i].Phase, b.Touches()[i].Phase) << "frame " << frame;
    }
}

// Frames of device changes, fingers landing and lifting in one frame and a focus loss that
// cancels held fingers and a pad unplugged among them: the journal's events, applied to a fresh
// state frame by frame, give the same state every frame.
TEST(InputJournalTest, JournaledEventsRebuildTheSameStateEveryFrame) {
    using Frame = void (*)(InputState&);
    const std::vector<Frame> frames = {
        [](InputState& s) {
            s.PressKey(KeyCode::W);
            s.SetMousePosition({10.0f, 20.0f});
            s.AddMouseDelta({3.0f, -1.0f});
            s.FingerDown(0, {100.0f, 100.0f});
            s.SetPadCount(1);
            s.SetPadAxis(PadAxis::LeftX, 0.5f);
            s.PressKey(PadButtonKey(0));
        },
        [](InputState& s) {
            s.FingerMove(0, {110.0f, 95.0f});
            // Finger 1 lands and lifts within the frame while finger 0 stays down, so the replay
            // has to carry over the order of the two events.
            s.FingerDown(1, {300.0f, 50.0f});
            s.FingerUp(1);
            s.AddScroll({0.0f, 2.0f});
            // W is still held from the first frame; a repeated press must leave both states alike.
            s.PressKey(KeyCode::W);
        },
        [](InputState& s) {
            s.FingerDown(2, {5.0f, 5.0f});
            // Lets go of W, the pad button and finger 0 from earlier frames, as well as finger 2,
            // which landed just now.
            s.ReleaseAll();
        },
        [](InputState& s) {
            // NaN is unequal to itself, so the axis comparison would fail if the reading were
            // still in the states at the end of the frame.
            s.SetPadAxis(PadAxis::RightTrigger, std::nanf(""));
            s.PressKey(PadButtonKey(1));
            s.SetPadCount(0);
        },
        [](InputState& s) {
            // The key and the finger were already let go two frames ago, so these calls arrive
            // late.
            s.ReleaseKey(KeyCode::W);
            s.FingerMove(0, {1.0f, 1.0f});
        },
    };
    InputState live;
    InputState rebuilt;
    Journal journal;
    live.SetJournal(&journal);
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        live.BeginFrame();
        rebuilt.BeginFrame();
        // Emptied each frame, or the events of earlier frames would be applied to the rebuilt
        // state again.
        journal.events.clear();
        frames[frame](live);
        for (const InputEvent& event : journal.events) rebuilt.Apply(event);
        ExpectSame(live, rebuilt, static_cast<int>(frame));
        // A focus loss or the last pad unplugged is one event, not one per finger or key.
        if (frame == 2 || frame == 3) {
            // Frame 2 is one landing and one release of everything; frame 3 is an axis, a button
            // and the unplugging.
            EXPECT_EQ(journal.events.size(), frame == 2 ? 2u : 3u);
        }
    }
}

}  // namespace
}  // namespace engine
