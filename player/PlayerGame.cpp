/*
 * Gives static access to the running Bootstrap's data and routes vibration to a replaceable
 * service. InPlay, Paused and HasData cope with an absent bootstrap or game data, whereas Data,
 * Balance and Settings dereference directly, so Data may be called only once HasData or InPlay
 * holds.
 */
#include "player/PlayerGame.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Vibration.h"
#include "framework/Bootstrap.h"

namespace {

// Not owned: whoever sets it must keep it alive until it is replaced. Null makes Vibration fall
// back to its recorder.
engine::IVibrationService* service = nullptr;

}  // namespace

bool PlayerGame::InPlay() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap && bootstrap->GetGameData() &&
           bootstrap->GetCurrentGamestateID() == Veltrum::GameStateID::Game &&
           !bootstrap->GetGameData()->IsPaused;
}

bool PlayerGame::Paused() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    // No bootstrap or no game data counts as paused. This is not the opposite of InPlay: unpaused
    // in another state, both return false.
    return !bootstrap || !bootstrap->GetGameData() || bootstrap->GetGameData()->IsPaused;
}

bool PlayerGame::HasData() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap && bootstrap->GetGameData();
}

Veltrum::GameData& PlayerGame::Data() {
    return *Veltrum::Bootstrap::Instance()->GetGameData();
}

const Veltrum::GameBalance& PlayerGame::Balance() {
    return *Data().BalanceConfig;
}

const Veltrum::PlayerData& PlayerGame::Settings() {
    return *Veltrum::Bootstrap::Instance()->GetPlayerData();
}

void PlayerGame::Vibrate(int milliseconds) {
    if (Settings().Vibration) Vibration().Vibrate(milliseconds);
}

engine::IVibrationService& PlayerGame::Vibration() {
    static engine::Vibration recorder(false);
    return service ? *service : recorder;
}

void PlayerGame::SetVibration(engine::IVibrationService* vibration) {
    service = vibration;
}

bool PlayerGame::Check(engine::Behaviour& owner, std::string_view component, bool present,
                       std::string_view part) {
    if (present) return true;
    engine::Log::Error(owner.GetGameObject()->GetName() + ": " + std::string(component) + " needs " +
                       std::string(part) + "; it is switched off");
    owner.SetEnabled(false);
    return false;
}
