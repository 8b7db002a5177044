/*
 * Carries advert requests from the game to the platform's advert service and turns the service's
 * events into the two finish events that the game listens to. A show call either starts an advert,
 * whose later events end the request, or raises the finish event at once when nothing can be
 * shown. Interstitials are loaded in advance: the first after the service has initialised, another
 * after a failed load and another after one is closed. OnInit has to run first, because it starts
 * the service and subscribes the handlers.
 */
#include "services/AdvertisementSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/IAdvertService.h"
#include "engine/scene/Resources.h"
#include "services/AdvertisementSettings.h"

// The resource is read at the first call only; the static copy then serves for the rest of the
// run, so later changes to the record have no effect.
const std::string& AdvertisementSystem::APP_KEY() {
    static const std::string key =
        engine::Resources::Load<AdvertisementSettings>("AdvertisementSettings").APP_KEY;
    return key;
}

// Looked up at each call rather than stored, so a change of the current engine is followed.
// Without an engine the result is null.
engine::IAdvertService* AdvertisementSystem::Service() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->GetModule<engine::IAdvertService>() : nullptr;
}

void AdvertisementSystem::OnInit() {
    GameSystem::OnInit();
    engine::IAdvertService* service = Service();
    if (!service) {
        engine::Log::Warning("AdvertisementSystem: no advert service is running; adverts are off");
        return;
    }
    service->Initialize(APP_KEY(), {service->InterstitialAdUnit()});
    if (!_handlersRegistered) RegisterHandlers(*service);
}

void AdvertisementSystem::RegisterHandlers(engine::IAdvertService& service) {
    _handlersRegistered = true;
    // Ready, opened, clicked, shown and availability reports need nothing from the game.
    service.InitializationCompleted.AddListener(this, &AdvertisementSystem::SdkInitializationCompletedEvent);
    service.InterstitialLoadFailed.AddListener(this, &AdvertisementSystem::InterstitialOnAdLoadFailed);
    service.InterstitialShowFailed.AddListener(this, &AdvertisementSystem::InterstitialOnAdShowFailedEvent);
    service.InterstitialClosed.AddListener(this, &AdvertisementSystem::InterstitialOnAdClosedEvent);
    service.RewardedVideoClosed.AddListener(this, &AdvertisementSystem::RewardedVideoOnAdClosedEvent);
    service.RewardedVideoShowFailed.AddListener(this, &AdvertisementSystem::RewardedVideoOnAdShowFailedEvent);
    service.RewardedVideoRewarded.AddListener(this, &AdvertisementSystem::RewardedVideoOnAdRewardedEvent);
}

// With no advert ready the finish event is raised inside this call, so a caller must subscribe
// before asking.
void AdvertisementSystem::ShowInterstitial() {
    engine::IAdvertService* service = Service();
    if (service && service->IsInterstitialReady()) {
        // The closed or show-failed event ends this request.
        service->ShowInterstitial();
        return;
    }
    OnInterstitialFinished.Raise();
}

void AdvertisementSystem::ShowRewarded() {
    engine::IAdvertService* service = Service();
    if (service && service->IsRewardedVideoAvailable()) {
        service->ShowRewardedVideo();
        return;
    }
    // Nothing was watched, so the request ends without a reward.
    OnRewardedFinished.Raise(false);
}

void AdvertisementSystem::SdkInitializationCompletedEvent() {
    Service()->LoadInterstitial();
}

void AdvertisementSystem::InterstitialOnAdLoadFailed(const engine::AdvertError&) {
    Service()->LoadInterstitial();
}

// A failed show ends the request just as closing does, so a listener waiting to go on is not left
// hanging.
void AdvertisementSystem::InterstitialOnAdShowFailedEvent(const engine::AdvertError&) {
    OnInterstitialFinished.Raise();
}

void AdvertisementSystem::InterstitialOnAdClosedEvent(const engine::AdvertInfo&) {
    // The next advert is asked for even when a listener fails, so one fault cannot stop adverts.
    try {
        OnInterstitialFinished.Raise();
    } catch (...) {
        Service()->LoadInterstitial();
        // Rethrown so that the listener's failure still reaches the code that raised the closed
        // event.
        throw;
    }
    Service()->LoadInterstitial();
}

void AdvertisementSystem::RewardedVideoOnAdClosedEvent(const engine::AdvertInfo&) {
    OnRewardedFinished.Raise(false);
}

void AdvertisementSystem::RewardedVideoOnAdShowFailedEvent(const engine::AdvertError&) {
    OnRewardedFinished.Raise(false);
}

void AdvertisementSystem::RewardedVideoOnAdRewardedEvent(const engine::AdvertReward&) {
    OnRewardedFinished.Raise(true);
}
