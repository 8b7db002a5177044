/*
 * Enters the service types in the registry under text names, with the settings' key as a field and
 * the two show calls as methods. The strings are independent of the C++ identifiers: renaming a
 * member leaves its registered name unchanged.
 */
#include "services/ServicesRegistration.h"

#include "engine/core/Registry.h"
#include "framework/GameSystemRegistration.h"
#include "services/AdvertisementSettings.h"
#include "services/AdvertisementSystem.h"
#include "services/AnalyticsInitializer.h"

void RegisterServicesComponents(engine::Registry& registry) {
    registry.Record<AdvertisementSettings>("AdvertisementSettings")
        .Field("APP_KEY", &AdvertisementSettings::APP_KEY);
    Veltrum::RegisterGameSystem<AdvertisementSystem>(registry, "AdvertisementSystem")
        .Method("ShowInterstitial", &AdvertisementSystem::ShowInterstitial)
        .Method("ShowRewarded", &AdvertisementSystem::ShowRewarded);
    registry.Component<AnalyticsInitializer>("AnalyticsInitializer");
}
