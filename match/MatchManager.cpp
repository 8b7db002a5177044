#include "match/MatchManager.h"

#include <vector>

#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "engine/core/Registry.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/ArenaMatchStarter.h"

engine::Ref<MatchManager> MatchManager::_instance;

void MatchManager::Awake() {
    _instance = this;
}

void MatchManager::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap::Require(parts);
    parts.AllFound();
}

void MatchManager::StartMatch() {
    StartBots();
}

void MatchManager::StopMatch() {
    StopBots();
}

void MatchManager::StartBots() {
    if (!Enabled()) return;
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    for (const std::vector<BotData>* side : {&game.CommandosBots, &game.EnemiesBots}) {
        for (const BotData& slot : *side) {
            if (slot.Bot) slot.Bot->StartPlaying();
        }
    }
}

void MatchManager::StopBots() {
    if (!Enabled()) return;
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    for (const std::vector<BotData>* side : {&game.CommandosBots, &game.EnemiesBots}) {
        for (const BotData& slot : *side) {
            if (slot.Bot) slot.Bot->StopPlaying();
        }
    }
}

void RegisterMatchManager(engine::Registry& registry) {
    registry.Component<MatchManager>("MatchManager")
        .Field("_commandosSpawner", &MatchManager::_commandosSpawner)
        .Field("_enemiesSpawner", &MatchManager::_enemiesSpawner)
        .Method("StartMatch", &MatchManager::StartMatch)
        .Method("StopMatch", &MatchManager::StopMatch);
    registry.Component<ArenaMatchStarter>("ArenaMatchStarter")
        .Field("_balance", &ArenaMatchStarter::_balance);
}
