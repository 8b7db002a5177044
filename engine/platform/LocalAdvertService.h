#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/platform/IAdvertService.h"

namespace engine {

// What became of an advert request, as a recording keeps it: each draw of the fill rate or of a
// show failure, and each close or click of a showing advert, with the service's frame (the number
// of frames begun before it) for the last two.
struct AdvertOutcome {
    enum class Kind : uint8_t { Filled, NotFilled, Closed, Clicked };
    static constexpr int KIND_COUNT = 4;
    Kind OutcomeKind = Kind::Filled;
    uint64_t Frame = 0;

    bool operator==(const AdvertOutcome&) const = default;
};

// How the offline network behaves. Times are real seconds (adverts go on while the game is frozen).
struct LocalAdvertSettings {
    // Share of load requests that get an advert.
    float FillRate = 0.9f;
    float InitializationLatency = 0.5f;
    float LoadLatency = 1.0f;
    // Share of shows that fail although an advert was loaded.
    float ShowFailureRate = 0.0f;
    float InterstitialLength = 5.0f;
    float RewardedLength = 15.0f;
    // Wait before asking again for a rewarded video after none was filled.
    float RewardedRetryDelay = 10.0f;
    // Headless runs close adverts by themselves at their end; a window waits for Close().
    bool AutoClose = true;
    uint64_t Seed = 1;

    // Members missing from the JSON keep their defaults.
    static LocalAdvertSettings FromJson(const Json& json);
};

// A mediation service that works without a network: it "loads" house adverts with the set
// latency and fill rate and "shows" them for their length. A window draws the house advert
// while HouseAdvertShowing() and calls Close() from its close button.
class LocalAdvertService final : public IAdvertService, public EngineModule {
public:
    enum class Showing { None, Interstitial, Rewarded };

    static constexpr const char* INTERSTITIAL_UNIT = "house-interstitial";
    static constexpr const char* REWARDED_UNIT = "house-rewarded";

    explicit LocalAdvertService(LocalAdvertSettings settings = {});

    void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    std::string InterstitialAdUnit() const override { return INTERSTITIAL_UNIT; }
    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement = "") override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placement = "") override;

    bool HouseAdvertShowing() const { return _showing != Showing::None; }
    Showing CurrentlyShowing() const { return _showing; }
    // The player closed the advert (early closing of a rewarded video earns nothing).
    void Close();
    void Click();

    // Runs the events that are due, at the start of each frame.
    void BeginFrame() override;

    // Hears every outcome from now on (a recorder).
    void SetOutcomeListener(std::function<void(const AdvertOutcome&)> listener) {
        _outcomeListener = std::move(listener);
    }
    // Plays recorded outcomes instead of drawing and instead of the player's closes and clicks:
    // draws take the next recorded one (the service's own draw once they run out), and Close()
    // and Click() calls from outside are ignored.
    void PlayOutcomes(std::vector<AdvertOutcome> outcomes);

private:
    enum class Stock { None, Loading, Ready };
    struct Timer {
        double Due;
        uint64_t Order;
        std::function<void()> Action;
    };

    void After(double seconds, std::function<void()> action);
    void Raise(const char* event, const std::function<void()>& raise);
    bool Draw(float chance);
    void Tell(AdvertOutcome::Kind kind);
    void PlayDueActions();
    void CloseShowing();
    void ClickShowing();
    // A unit's details as its events carry them, refreshed in place: a raise builds no text.
    const AdvertInfo& Info(AdvertInfo& kept, const char* unit);
    const AdvertInfo& InterstitialInfo() { return Info(_interstitialInfo, INTERSTITIAL_UNIT); }
    const AdvertInfo& RewardedInfo() { return Info(_rewardedInfo, REWARDED_UNIT); }
    void LoadRewarded();
    void FinishRewarded();
    void CloseNow();

    LocalAdvertSettings _settings;
    Random _random;
    double _clock = 0.0;
    uint64_t _timerOrder = 0;
    std::vector<Timer> _timers;
    std::vector<Timer> _due;
    bool _initializing = false;
    bool _initialized = false;
    Stock _interstitial = Stock::None;
    Stock _rewarded = Stock::None;
    Showing _showing = Showing::None;
    std::string _placement;
    AdvertInfo _interstitialInfo;
    AdvertInfo _rewardedInfo;
    // Bumped on every show so a closed advert's pending timers do nothing.
    uint64_t _showSerial = 0;
    uint64_t _frames = 0;
    std::function<void(const AdvertOutcome&)> _outcomeListener;
    bool _playing = false;
    std::vector<AdvertOutcome> _playedDraws;
    std::vector<AdvertOutcome> _playedActions;
    size_t _nextDraw = 0;
    size_t _nextAction = 0;
};

}  // namespace engine
