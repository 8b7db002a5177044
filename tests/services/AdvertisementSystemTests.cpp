/*
 * Checks how the advert system turns the service's events into its own finish callbacks and into
 * new load requests. In the first fixture a recording service and the listeners added by Note
 * write to one journal, so a single comparison covers both what happened and in which order. Take
 * empties that journal, which limits each check to what came since the last one. The later fixture
 * runs the same system against the offline service, with fixed latencies and stepped time.
 * Component types are registered before a system is created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/platform/IAdvertService.h"
#include "engine/platform/LocalAdvertService.h"
#include "services/AdvertisementSystem.h"
#include "services/ServicesRegistration.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using Journal = std::vector<std::string>;

// A mediation service that only writes down what it is asked; tests raise its events by hand.
class RecordingAdverts final : public engine::IAdvertService, public engine::EngineModule {
public:
    // Keeps a reference, so the journal must outlive the service.
    explicit RecordingAdverts(Journal& journal) : _journal(journal) {}

    void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) override {
        // Key and units are joined into one line, so an extra, missing or reordered unit changes
        // the text that the tests compare.
        std::string line = "Initialize " + appKey;
        for (const std::string& unit : adUnits) line += " " + unit;
        _journal.push_back(line);
    }
    std::string InterstitialAdUnit() const override { return "unit-interstitial"; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void LoadInterstitial() override { _journal.push_back("LoadInterstitial"); }
    // The argument is left out of the entry, so the tests do not depend on what the system passes
    // here.
    void ShowInterstitial(const std::string&) override { _journal.push_back("ShowInterstitial"); }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string&) override { _journal.push_back("ShowRewardedVideo"); }

    // Both flags start false: there is nothing to show until a test says otherwise.
    bool interstitialReady = false;
    bool rewardedAvailable = false;

private:
    Journal& _journal;
};

// Puts the system's own callbacks into the same journal as the service calls, so their order shows.
void Note(AdvertisementSystem& system, Journal& journal) {
    system.OnInterstitialFinished.AddListener([&journal] { journal.push_back("InterstitialFinished"); });
    system.OnRewardedFinished.AddListener(
        [&journal](bool rewarded) { journal.push_back(rewarded ? "Rewarded true" : "Rewarded false"); });
}

class AdvertisementSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterServicesComponents(engine::Registry::Instance());
        auto service = std::make_unique<RecordingAdverts>(journal);
        // The engine takes ownership in the next line, so the plain pointer is taken first; it
        // stays valid as long as the world does.
        adverts = service.get();
        world.GetEngine().AddModule(std::move(service));
        system = world.CreateObject("Adverts")->AddComponent<AdvertisementSystem>();
        Note(*system, journal);
    }

    // Returns the entries so far and leaves the journal empty, so calling it without using the
    // result discards them.
    Journal Take() { return std::exchange(journal, {}); }

    // Declared before the world, and so destroyed after it: the engine's service and the system's
    // listeners refer to it.
    Journal journal;
    engine::TestWorld world;
    RecordingAdverts* adverts = nullptr;
    AdvertisementSystem* system = nullptr;
};

TEST_F(AdvertisementSystemTest, InitialisesWithTheConfiguredKeyAndOnlyTheInterstitialUnit) {
    EXPECT_EQ(AdvertisementSystem::APP_KEY(), "a93c0d2f8");
    system->OnInit();
    EXPECT_EQ(Take(), Journal{"Initialize a93c0d2f8 unit-interstitial"});
}

TEST_F(AdvertisementSystemTest, EachServiceEventDoesWhatTheGameNeeds) {
    const engine::AdvertInfo info;
    const engine::AdvertError error;
    // One row per service event, with the full journal it must cause. Empty lists are checked as
    // well, so an unwanted load or callback fails. A close reports the finish before it loads the
    // next advert, while a failed show reports the finish and loads nothing.
    const struct {
        const char* event;
        std::function<void(engine::IAdvertService&)> raise;
        Journal expected;
    } cases[] = {
        {"initialised", [](auto& s) { s.InitializationCompleted.Raise(); }, {"LoadInterstitial"}},
        {"interstitial ready", [&](auto& s) { s.InterstitialReady.Raise(info); }, {}},
        {"load failed", [&](auto& s) { s.InterstitialLoadFailed.Raise(error); }, {"LoadInterstitial"}},
        {"opened", [&](auto& s) { s.InterstitialOpened.Raise(info); }, {}},
        {"clicked", [&](auto& s) { s.InterstitialClicked.Raise(info); }, {}},
        {"shown", [&](auto& s) { s.InterstitialShowSucceeded.Raise(info); }, {}},
        {"show failed", [&](auto& s) { s.InterstitialShowFailed.Raise(error); }, {"InterstitialFinished"}},
        {"closed",
         [&](auto& s) { s.InterstitialClosed.Raise(info); },
         {"InterstitialFinished", "LoadInterstitial"}},
        {"video opened", [&](auto& s) { s.RewardedVideoOpened.Raise(info); }, {}},
        {"video closed", [&](auto& s) { s.RewardedVideoClosed.Raise(info); }, {"Rewarded false"}},
        {"video available", [&](auto& s) { s.RewardedVideoAvailable.Raise(info); }, {}},
        {"no video", [](auto& s) { s.RewardedVideoUnavailable.Raise(); }, {}},
        {"video failed", [&](auto& s) { s.RewardedVideoShowFailed.Raise(error); }, {"Rewarded false"}},
        {"rewarded", [](auto& s) { s.RewardedVideoRewarded.Raise({}); }, {"Rewarded true"}},
        {"video clicked", [&](auto& s) { s.RewardedVideoClicked.Raise(info); }, {}},
    };
    system->OnInit();
    // Drops the Initialize line, so the first row is compared with its own effect only.
    Take();
    for (const auto& c : cases) {
        c.raise(*adverts);
        EXPECT_EQ(Take(), c.expected) << c.event;
    }
}

TEST_F(AdvertisementSystemTest, WithNothingToShowRequestsFinishInsideTheCall) {
    // No frame is stepped before the journal is read, so the finish must have come before the call
    // returned. A caller that waits for it therefore has to be ready before it asks.
    system->ShowInterstitial();
    EXPECT_EQ(Take(), Journal{"InterstitialFinished"});
    system->ShowRewarded();
    EXPECT_EQ(Take(), Journal{"Rewarded false"});
}

TEST_F(AdvertisementSystemTest, AShownAdvertFinishesOnlyWhenTheServiceReportsItsEnd) {
    adverts->interstitialReady = true;
    adverts->rewardedAvailable = true;
    system->ShowInterstitial();
    system->ShowRewarded();
    // The recording service raises nothing by itself, so a finish in this list could only come
    // from the system ending the request too early. The extra parentheses keep the macro from
    // splitting the list at its comma.
    EXPECT_EQ(Take(), (Journal{"ShowInterstitial", "ShowRewardedVideo"}));
}

TEST_F(AdvertisementSystemTest, ASecondInitialisationDoesNotDoubleTheReports) {
    system->OnInit();
    system->OnInit();
    EXPECT_EQ(Take(),
              (Journal{"Initialize a93c0d2f8 unit-interstitial", "Initialize a93c0d2f8 unit-interstitial"}));
    // Both calls reach the service, yet one close must give one finish and one load; handlers
    // attached twice would give two of each.
    adverts->InterstitialClosed.Raise({});
    EXPECT_EQ(Take(), (Journal{"InterstitialFinished", "LoadInterstitial"}));
}

TEST_F(AdvertisementSystemTest, AListenerThatLeavesDuringTheRaiseIsNotCalledAgain) {
    int leaving = 0;
    // The listener needs its own id to leave, and the id exists only once AddListener has
    // returned. The removal is therefore filled in afterwards, but before the first raise, as
    // calling an empty std::function throws.
    std::function<void()> leave;
    const engine::ListenerId id = system->OnInterstitialFinished.AddListener([&] {
        ++leaving;
        leave();
    });
    leave = [&] { system->OnInterstitialFinished.RemoveListener(id); };
    int staying = 0;
    system->OnInterstitialFinished.AddListener([&] { ++staying; });
    // The first request calls both listeners and the first one leaves; the second request reaches
    // only the other. That gives 1 and 2, and shows that a removal during the raise does not skip
    // the listener behind it.
    system->ShowInterstitial();
    system->ShowInterstitial();
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(staying, 2);
}

TEST_F(AdvertisementSystemTest, AFailingListenerDoesNotStopTheNextLoad) {
    system->OnInit();
    Take();
    system->OnInterstitialFinished.AddListener([] { throw std::runtime_error("listener fault"); });
    // The exception still reaches whoever raised the event, but the next load must have been
    // requested by then. Otherwise one faulty listener would leave the game without further
    // adverts.
    EXPECT_THROW(adverts->InterstitialClosed.Raise({}), std::runtime_error);
    EXPECT_EQ(Take(), (Journal{"InterstitialFinished", "LoadInterstitial"}));
}

// Stands outside the fixture because that one adds a service to the engine.
TEST(AdvertisementSystemWithoutServiceTest, AdvertsAreOffAndRequestsStillFinish) {
    RegisterServicesComponents(engine::Registry::Instance());
    engine::TestWorld bare;
    auto* lonely = bare.CreateObject("Adverts")->AddComponent<AdvertisementSystem>();
    Journal own;
    Note(*lonely, own);
    lonely->OnInit();
    lonely->ShowInterstitial();
    lonely->ShowRewarded();
    // Even with no service, each request ends with its callback, so game code that waits for one
    // is not held up.
    EXPECT_EQ(own, (Journal{"InterstitialFinished", "Rewarded false"}));
    EXPECT_TRUE(bare.Logs().Contains(engine::LogLevel::Warning, "no advert service"));
}

// The whole cycle against the offline mediation service with a seed and chosen behaviour.
class LocalAdvertCycleTest : public ::testing::Test {
protected:
    // Tests choose the rates and the seed; the times are set here for all of them. Initialisation
    // takes 0.5 s and a load 1 s, so after the 2 s of stepping the first load has had its 1.5 s.
    void Start(engine::LocalAdvertSettings settings) {
        RegisterServicesComponents(engine::Registry::Instance());
        settings.InitializationLatency = 0.5f;
        settings.LoadLatency = 1.0f;
        settings.InterstitialLength = 3.0f;
        settings.RewardedLength = 5.0f;
        auto service = std::make_unique<engine::LocalAdvertService>(settings);
        adverts = service.get();
        world.GetEngine().AddModule(std::move(service));
        system = world.CreateObject("Adverts")->AddComponent<AdvertisementSystem>();
        Note(*system, journal);
        system->OnInit();
        world.StepSeconds(2.0f);
    }

    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;
    // Frames of 0.1 s keep the long waits short: 2 s are 20 steps.
    engine::TestWorld world{1234, 0.1f};
    engine::LocalAdvertService* adverts = nullptr;
    AdvertisementSystem* system = nullptr;
};

TEST_F(LocalAdvertCycleTest, EveryInterstitialRequestFinishesOnceAndTheNextOneLoads) {
    Start({.FillRate = 1.0f, .Seed = 7});
    ASSERT_TRUE(adverts->IsInterstitialReady());
    system->ShowInterstitial();
    // The advert is still on screen, so nothing may be reported yet.
    EXPECT_TRUE(Take().empty());
    // Passes the advert's 3 s; the 1.5 s after it leave room for the next load, which takes 1 s.
    world.StepSeconds(3.5f);
    EXPECT_EQ(Take(), Journal{"InterstitialFinished"});
    world.StepSeconds(1.5f);
    EXPECT_TRUE(adverts->IsInterstitialReady());
    system->ShowInterstitial();
    // Ten seconds are far more than one advert needs, so a second finish for the same request
    // would show up here.
    world.StepSeconds(10.0f);
    EXPECT_EQ(Take(), Journal{"InterstitialFinished"});
}

TEST_F(LocalAdvertCycleTest, FailedLoadsAreRetriedUntilOneFills) {
    // At a fill rate of 0 no load succeeds, so the request ends inside the call. Loads that fail
    // in the next five seconds must not reach the game as finished requests.
    Start({.FillRate = 0.0f, .Seed = 7});
    EXPECT_FALSE(adverts->IsInterstitialReady());
    system->ShowInterstitial();
    EXPECT_EQ(Take(), Journal{"InterstitialFinished"});
    world.StepSeconds(5.0f);
    EXPECT_FALSE(adverts->IsInterstitialReady());
    EXPECT_TRUE(Take().empty());
}

TEST_F(LocalAdvertCycleTest, AFailedShowFinishesTheRequestAndLoadsNothingNew) {
    Start({.FillRate = 1.0f, .ShowFailureRate = 1.0f, .Seed = 7});
    ASSERT_TRUE(adverts->IsInterstitialReady());
    system->ShowInterstitial();
    world.Step();
    EXPECT_EQ(Take(), Journal{"InterstitialFinished"});
    // Five times the load latency passes and still nothing is ready, because a failed show starts
    // no load. The next request then ends at once with nothing to show.
    world.StepSeconds(5.0f);
    EXPECT_FALSE(adverts->IsInterstitialReady());
    system->ShowInterstitial();
    EXPECT_EQ(Take(), Journal{"InterstitialFinished"});
}

TEST_F(LocalAdvertCycleTest, ACompletedRewardedViewReportsTheRewardThenTheClose) {
    Start({.FillRate = 1.0f, .Seed = 7});
    ASSERT_TRUE(adverts->IsRewardedVideoAvailable());
    system->ShowRewarded();
    world.StepSeconds(6.0f);
    // One completed view gives two callbacks: true for the reward, then false for the close. A
    // listener must not read the trailing false as a reward refused.
    EXPECT_EQ(Take(), (Journal{"Rewarded true", "Rewarded false"}));
}

}  // namespace

namespace Veltrum::testing {
namespace {

TEST_F(FrameworkTest, TheAdvertSystemStartsTheServiceOnTheFirstEntryOfItsState) {
    RegisterServicesComponents(engine::Registry::Instance());
    Journal calls;
    world.GetEngine().AddModule(std::make_unique<RecordingAdverts>(calls));
    // The system is attached to the menu state before the launch; entering that state is what
    // initialises it, as the test never calls OnInit itself.
    AddSystem<AdvertisementSystem>(AddState(GameStateID::Menu), "adverts");
    Launch({GameStateID::Menu});
    EXPECT_EQ(calls, Journal{"Initialize a93c0d2f8 unit-interstitial"});
    EXPECT_NE(bootstrap->GetSystem<AdvertisementSystem>(), nullptr);
}

}  // namespace
}  // namespace Veltrum::testing
