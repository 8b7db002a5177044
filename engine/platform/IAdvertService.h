#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/AdvertInfo.h"

namespace engine {

// Advert mediation as the game sees it: interstitials that are loaded and then shown, and
// rewarded videos the service keeps available by itself. Every outcome arrives later as an
// event, on the main thread inside the frame loop, never from inside the call that caused it.
class IAdvertService {
public:
    virtual ~IAdvertService() = default;

    virtual void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual std::string InterstitialAdUnit() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement = "") = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement = "") = 0;

    Event<> InitializationCompleted;
    Event<const AdvertInfo&> InterstitialReady;
    Event<const AdvertError&> InterstitialLoadFailed;
    Event<const AdvertInfo&> InterstitialOpened;
    Event<const AdvertInfo&> InterstitialClicked;
    Event<const AdvertInfo&> InterstitialShowSucceeded;
    Event<const AdvertError&> InterstitialShowFailed;
    Event<const AdvertInfo&> InterstitialClosed;
    Event<const AdvertInfo&> RewardedVideoOpened;
    Event<const AdvertInfo&> RewardedVideoClosed;
    Event<const AdvertInfo&> RewardedVideoStarted;
    Event<const AdvertInfo&> RewardedVideoEnded;
    // Availability changes: a video became available, or there is none any more.
    Event<const AdvertInfo&> RewardedVideoAvailable;
    Event<> RewardedVideoUnavailable;
    Event<const AdvertReward&> RewardedVideoRewarded;
    Event<const AdvertError&> RewardedVideoShowFailed;
    Event<const AdvertInfo&> RewardedVideoClicked;
};

}  // namespace engine
