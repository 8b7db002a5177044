/*
 * Drives the local advert service through simulated time and compares the names of the events it
 * raises, in order. AdvertRun owns the world, a pointer to the service and the list of events. A
 * test calls Start, usually hooks up the reloading listeners, initializes the service, steps the
 * world and takes what was noted. Requests are made between steps and their events are expected
 * from a later step, so the number of steps matters as much as the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/LocalAdvertService.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Runs the local service in a world and writes down every event it raises, by name.
struct AdvertRun {
    // Has to run before anything else uses the service, as the pointer is null until then. The
    // four lengths are overwritten whatever the caller passes, so tests choose only rates, seed
    // and closing. At 0.1 seconds a step, initialization takes 5 steps, a load 10, an interstitial
    // 30 and a rewarded video 100.
    LocalAdvertService& Start(LocalAdvertSettings settings) {
        settings.InitializationLatency = 0.5f;
        settings.LoadLatency = 1.0f;
        settings.InterstitialLength = 3.0f;
        settings.RewardedLength = 10.0f;
        auto service = std::make_unique<LocalAdvertService>(settings);
        // The plain pointer is taken before the move hands ownership to the engine; it is good
        // only as long as the world lives.
        adverts = service.get();
        world.GetEngine().AddModule(std::move(service));
        Listen();
        return *adverts;
    }

    void Listen() {
        // The outer lambda fixes the name, and the inner one accepts and ignores any arguments, so
        // one recorder fits events with different signatures. It captures this, so the run must
        // stay where it is in memory once Start has been called.
        auto note = [this](const char* name) { return [this, name](auto&&...) { events.push_back(name); }; };
        adverts->InitializationCompleted.AddListener(note("InitializationCompleted"));
        adverts->InterstitialReady.AddListener(note("InterstitialReady"));
        adverts->InterstitialLoadFailed.AddListener(note("InterstitialLoadFailed"));
        adverts->InterstitialOpened.AddListener(note("InterstitialOpened"));
        adverts->InterstitialShowSucceeded.AddListener(note("InterstitialShowSucceeded"));
        adverts->InterstitialShowFailed.AddListener(note("InterstitialShowFailed"));
        adverts->InterstitialClicked.AddListener(note("InterstitialClicked"));
        adverts->InterstitialClosed.AddListener(note("InterstitialClosed"));
        adverts->RewardedVideoOpened.AddListener(note("RewardedVideoOpened"));
        adverts->RewardedVideoStarted.AddListener(note("RewardedVideoStarted"));
        adverts->RewardedVideoEnded.AddListener(note("RewardedVideoEnded"));
        adverts->RewardedVideoRewarded.AddListener(note("RewardedVideoRewarded"));
        adverts->RewardedVideoClosed.AddListener(note("RewardedVideoClosed"));
        adverts->RewardedVideoShowFailed.AddListener(note("RewardedVideoShowFailed"));
        adverts->RewardedVideoAvailable.AddListener(note("RewardedVideoAvailable"));
        adverts->RewardedVideoUnavailable.AddListener(note("RewardedVideoUnavailable"));
    }

    // As the game does: load after initialisation, and again after every failure or close.
    void KeepInterstitialLoaded() {
        // A failed show is not among the events that trigger this, so after one the caller has to
        // ask again itself.
        auto load = [this](auto&&...) { adverts->LoadInterstitial(); };
        adverts->InitializationCompleted.AddListener(load);
        adverts->InterstitialLoadFailed.AddListener(load);
        adverts->InterstitialClosed.AddListener(load);
    }

    // Empties the list as it returns it, so each check sees only what happened since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    TestWorld world{1234, 0.1f};
    LocalAdvertService* adverts = nullptr;
    std::vector<std::string> events;
};

// GoogleTest builds a new fixture for each test, so worlds and events are not shared between them.
class AdvertTest : public ::testing::Test, protected AdvertRun {};

using Names = std::vector<std::string>;

TEST_F(AdvertTest, InitialisationThenALoadedInterstitialIsReady) {
    Start({.FillRate = 1.0f});
    KeepInterstitialLoaded();
    adverts->Initialize("a93c0d2f8", {adverts->InterstitialAdUnit()});
    // Four steps make 0.4 seconds, short of the 0.5 that initialization takes; the fifth completes
    // it.
    world.Step(4);
    EXPECT_TRUE(Take().empty());
    world.Step(1);
    EXPECT_EQ(Take(), Names{"InitializationCompleted"});
    EXPECT_FALSE(adverts->IsInterstitialReady());
    world.StepSeconds(1.0f);
    // The interstitial was loaded by the listener when initialization completed, while the
    // rewarded video loaded without being asked. Both take 1.0 second and arrive together.
    EXPECT_EQ(Take(), (Names{"InterstitialReady", "RewardedVideoAvailable"}));
    EXPECT_TRUE(adverts->IsInterstitialReady());
    EXPECT_TRUE(adverts->IsRewardedVideoAvailable());
}

TEST_F(AdvertTest, ShowWithoutAReadyAdvertFailsOnTheNextFrame) {
    Start({});
    EXPECT_FALSE(adverts->IsInterstitialReady());
    adverts->ShowInterstitial();
    adverts->ShowRewardedVideo();
    // Initialize was not called, so this load fails as well. The three failures come out in the
    // order of the calls.
    adverts->LoadInterstitial();
    EXPECT_TRUE(events.empty());  // never from inside the call
    world.Step();
    EXPECT_EQ(Take(), (Names{"InterstitialShowFailed", "RewardedVideoShowFailed", "InterstitialLoadFailed"}));
    EXPECT_FALSE(adverts->HouseAdvertShowing());
}

TEST_F(AdvertTest, FailedLoadsAreRetriedByTheCallerUntilOneFills) {
    Start({.FillRate = 0.0f});
    KeepInterstitialLoaded();
    adverts->Initialize("a93c0d2f8", {adverts->InterstitialAdUnit()});
    // After 0.5 seconds of initialization, 3.0 seconds hold three loads of 1.0 second. Each one
    // fails and its listener starts the next.
    world.StepSeconds(0.5f + 3.0f);
    const Names seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "InterstitialLoadFailed"), 3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "InterstitialReady"), 0);
    EXPECT_FALSE(adverts->IsInterstitialReady());
}

TEST(AdvertSeedTest, PartialFillIsReproducibleWithTheSeed) {
    auto run = [](uint64_t seed) {
        // Each run has its own world and service, so two runs have only the seed in common.
        AdvertRun probe;
        probe.Start({.FillRate = 0.5f, .Seed = seed});
        probe.KeepInterstitialLoaded();
        probe.adverts->Initialize("key", {});
        probe.world.StepSeconds(20.0f);
        return probe.Take();
    };
    const Names first = run(9);
    // Makes sure a fill happened within the 20 seconds, so the comparison below covers more than
    // failures.
    EXPECT_GT(std::count(first.begin(), first.end(), "InterstitialReady"), 0);
    EXPECT_EQ(run(9), first);
}

TEST_F(AdvertTest, FailedShowEndsTheRequestWithoutAClose) {
    Start({.FillRate = 1.0f, .ShowFailureRate = 1.0f});
    KeepInterstitialLoaded();
    adverts->Initialize("a93c0d2f8", {});
    // Initialization and one load take 1.5 seconds; the extra step leaves room for rounding.
    world.StepSeconds(1.6f);
    ASSERT_TRUE(adverts->IsInterstitialReady());
    Take();
    adverts->ShowInterstitial("respawn");
    // Long enough for several loads, so a reload nobody asked for would show up in the list.
    world.StepSeconds(5.0f);
    EXPECT_EQ(Take(), Names{"InterstitialShowFailed"});
    EXPECT_FALSE(adverts->IsInterstitialReady());  // used up, and nobody asked for another
}

TEST_F(AdvertTest, ShownInterstitialClosesItselfAfterItsLength) {
    Start({.FillRate = 1.0f});
    KeepInterstitialLoaded();
    adverts->Initialize("a93c0d2f8", {});
    world.StepSeconds(1.6f);
    Take();
    adverts->ShowInterstitial();
    // The advert counts as showing as soon as the call returns, while its opened event waits for
    // the next step.
    EXPECT_TRUE(adverts->HouseAdvertShowing());
    EXPECT_FALSE(adverts->IsInterstitialReady());
    world.Step();
    adverts->Click();
    world.StepSeconds(3.0f);
    EXPECT_EQ(Take(), (Names{"InterstitialOpened", "InterstitialShowSucceeded", "InterstitialClicked",
                             "InterstitialClosed"}));
    EXPECT_FALSE(adverts->HouseAdvertShowing());
    world.StepSeconds(1.0f);
    EXPECT_EQ(Take(), Names{"InterstitialReady"});  // the caller's reload after the close
}

TEST_F(AdvertTest, WindowedAdvertWaitsForItsCloseButton) {
    Start({.FillRate = 1.0f, .AutoClose = false});
    adverts->Initialize("a93c0d2f8", {});
    world.StepSeconds(0.6f);
    adverts->LoadInterstitial();
    world.StepSeconds(1.0f);
    adverts->ShowInterstitial();
    // Ten times the interstitial's length, which shows that time alone does not close it.
    world.StepSeconds(30.0f);
    EXPECT_TRUE(adverts->HouseAdvertShowing());
    Take();
    adverts->Close();
    world.Step();
    EXPECT_EQ(Take(), Names{"InterstitialClosed"});
    EXPECT_FALSE(adverts->HouseAdvertShowing());
}

TEST_F(AdvertTest, CompletedRewardedViewRewardsThenClosesAndReloads) {
    Start({.FillRate = 1.0f});
    adverts->Initialize("a93c0d2f8", {});
    world.StepSeconds(1.6f);
    ASSERT_TRUE(adverts->IsRewardedVideoAvailable());
    Take();
    adverts->ShowRewardedVideo("unlock");
    EXPECT_FALSE(adverts->IsRewardedVideoAvailable());
    world.Step();
    EXPECT_EQ(Take(), (Names{"RewardedVideoUnavailable", "RewardedVideoOpened", "RewardedVideoStarted"}));
    // With the step above this makes 9.9 seconds, just short of the video's 10. The next 0.2
    // seconds take it past the end.
    world.StepSeconds(9.8f);
    EXPECT_TRUE(Take().empty());
    world.StepSeconds(0.2f);
    EXPECT_EQ(Take(), (Names{"RewardedVideoEnded", "RewardedVideoRewarded", "RewardedVideoClosed"}));
    // Nothing here asks for another video; the service reloads it by itself after the close.
    world.StepSeconds(1.0f);
    EXPECT_EQ(Take(), Names{"RewardedVideoAvailable"});
}

TEST_F(AdvertTest, RewardedVideoClosedEarlyEarnsNothing) {
    Start({.FillRate = 1.0f, .AutoClose = false});
    adverts->Initialize("a93c0d2f8", {});
    world.StepSeconds(1.6f);
    adverts->ShowRewardedVideo();
    world.StepSeconds(4.0f);
    Take();
    adverts->Close();
    // The close came 4 seconds into a video of 10. Waiting 20 more would reveal a reward paid
    // later, at the moment the video would have ended.
    world.StepSeconds(20.0f);
    const Names seen = Take();
    // Only the first event is pinned down, since a new video may become available during the wait.
    EXPECT_EQ(seen.front(), "RewardedVideoClosed");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "RewardedVideoRewarded"), 0);
}

TEST_F(AdvertTest, MissingApplicationKeyKeepsAdvertsOff) {
    Start({.FillRate = 1.0f});
    adverts->Initialize("", {});
    // Twice the 1.5 seconds that initialization and a load would need.
    world.StepSeconds(3.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "no application key"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A windowed session whose player closes an interstitial and a rewarded video early, at frames
// of their own, played again from the recorded outcomes by a service of another seed (its own
// draws would differ): the same events come in the same frames, and the player's own closes are
// no longer taken.
TEST(AdvertOutcomeTest, RecordedOutcomesPlayTheSameSessionAgain) {
    auto session = [](AdvertRun& run, std::vector<AdvertOutcome>* recorded) {
        run.KeepInterstitialLoaded();
        // Attached before Initialize, so outcomes are recorded from the very first load.
        if (recorded)
            run.adverts->SetOutcomeListener([recorded](const AdvertOutcome& o) { recorded->push_back(o); });
        run.adverts->Initialize("a93c0d2f8", {});
        std::vector<std::string> frames;
        for (int frame = 0; frame < 200; ++frame) {
            if (frame == 30) run.adverts->ShowInterstitial();
            // Both closes come early: frame 47 is 1.7 seconds into an interstitial of 3, and frame
            // 120 is 2 seconds into a video of 10.
            if (frame == 47 || frame == 120) run.adverts->Close();
            if (frame == 100) run.adverts->ShowRewardedVideo();
            run.world.Step();
            // Input is given before the step, so the close asked for in frame 47 and raised by
            // that step is noted as "47 InterstitialClosed".
            for (const std::string& name : run.Take()) frames.push_back(std::to_string(frame) + " " + name);
        }
        return frames;
    };
    // Outlives the recording run, whose listener holds a pointer to it.
    std::vector<AdvertOutcome> outcomes;
    std::vector<std::string> recorded;
    {
        AdvertRun original;
        original.Start({.FillRate = 0.5f, .AutoClose = false, .Seed = 9});
        recorded = session(original, &outcomes);
    }
    // Proves that both adverts were really on screen when Close was called. Had either failed to
    // fill, its close would have had nothing to end and the replay would show less.
    ASSERT_EQ(
        std::count_if(outcomes.begin(), outcomes.end(),
                      [](const AdvertOutcome& o) { return o.OutcomeKind == AdvertOutcome::Kind::Closed; }),
        2);

    AdvertRun again;
    again.Start({.FillRate = 0.5f, .AutoClose = false, .Seed = 3});
    // The outcomes are handed over before the session initializes the service, so the first load
    // already follows them.
    again.adverts->PlayOutcomes(outcomes);
    EXPECT_EQ(session(again, nullptr), recorded);
}

}  // namespace
}  // namespace engine
