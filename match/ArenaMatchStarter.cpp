#include "match/ArenaMatchStarter.h"

#include "combat/LeaderboardSystem.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/MatchManager.h"
#include "player/MobileInput.h"

void ArenaMatchStarter::Start() {
    engine::RequiredParts parts(*this);
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Require(parts);
    parts.Need(MatchManager::Instance(), "MatchManager");
    if (!parts.AllFound()) return;
    Veltrum::GameData& game = *bootstrap->GetGameData();
    if (!game.BalanceConfig) game.BalanceConfig = _balance;
    // The match system picks the input type; until a match system runs here, the starter does.
    if (MobileInput::Instance) MobileInput::Instance->SetInputType();
    StartCoroutine(BeginMatch());
}

engine::Routine ArenaMatchStarter::BeginMatch() {
    // Spawners fill the teams in their own start step; wait until all of those have run.
    co_await engine::NextFrame{};
    MatchManager::Instance()->StartMatch();
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    bootstrap.GetSystem<LeaderboardSystem>()->Initialize();
    if (bootstrap.GetCurrentGamestateID() != Veltrum::GameStateID::Game) {
        bootstrap.ChangeGameState(Veltrum::GameStateID::Game);
    }
}
