/*
 * Hands out the service set by the application, or a built-in one while none is set.
 */
#include "services/Vibrations.h"

#include "engine/platform/Vibration.h"
#include "framework/Bootstrap.h"

namespace {

// Not owned: whoever sets a service must reset it to nullptr before destroying it.
engine::IVibrationService* current = nullptr;

}  // namespace

engine::IVibrationService& Vibrations::Service() {
    static engine::Vibration recorder(false);
    return current ? *current : recorder;
}

void Vibrations::SetService(engine::IVibrationService* service) {
    current = service;
}

// Without a bootstrap or player data the click is silently dropped.
void Vibrations::Click(int milliseconds) {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (bootstrap && bootstrap->GetPlayerData() && bootstrap->GetPlayerData()->Vibration)
        Service().Vibrate(milliseconds);
}
