#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdvertInfo.h"
#include "framework/GameSystem.h"

namespace engine {
class IAdvertService;
}

// The game's only contact with the advert mediation service: starts it, keeps one interstitial
// loaded, and reports the end of every advert request through two callbacks of its own. The
// service is the advert module of the current engine.
class AdvertisementSystem : public Veltrum::GameSystem {
public:
    // Raised exactly once per ShowInterstitial, when that request is over, whatever happened.
    engine::Event<> OnInterstitialFinished;
    // Raised when a rewarded-video request ends; true when the reward was earned.
    engine::Event<bool> OnRewardedFinished;

    // The application key, read from the "AdvertisementSettings" resource on first use.
    static const std::string& APP_KEY();

    void OnInit() override;
    void ShowInterstitial();
    void ShowRewarded();

private:
    static engine::IAdvertService* Service();
    void RegisterHandlers(engine::IAdvertService& service);

    void SdkInitializationCompletedEvent();
    void InterstitialOnAdLoadFailed(const engine::AdvertError& error);
    void InterstitialOnAdShowFailedEvent(const engine::AdvertError& error);
    void InterstitialOnAdClosedEvent(const engine::AdvertInfo& info);
    void RewardedVideoOnAdClosedEvent(const engine::AdvertInfo& info);
    void RewardedVideoOnAdShowFailedEvent(const engine::AdvertError& error);
    void RewardedVideoOnAdRewardedEvent(const engine::AdvertReward& reward);

    // A second initialisation must not subscribe again: every service event would then act twice
    // and one interstitial request would finish twice.
    bool _handlersRegistered = false;
};
