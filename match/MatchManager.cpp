/*
 * Keeps the manager that woke last in a static reference, and starts or stops the bots of both
 * teams through the lists in the shared game data. MissingParts is the check to make before
 * StartMatch: it goes from the manager to the player and returns the first lack it finds.
 */
#include "match/MatchManager.h"

#include <vector>

#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"

engine::Ref<MatchManager> MatchManager::_instance;

void MatchManager::Awake() {
    _instance = this;
}

std::string MatchManager::MissingParts(int sceneId) {
    const MatchManager* manager = Instance();
    const engine::Scene* scene = manager ? manager->GetGameObject()->GetScene() : nullptr;
    // The static reference may point to a manager of another scene, so its scene's build index
    // must match as well.
    if (!scene || scene->BuildIndex() != sceneId) return "the scene has no MatchManager";
    if (!manager->Enabled()) return "its MatchManager is switched off";
    if (!manager->_commandosSpawner) return "its MatchManager has no Commandos spawner";
    if (!manager->_enemiesSpawner) return "its MatchManager has no Enemy spawner";
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    if (game.CommandosBots.empty() || game.EnemiesBots.empty()) return "a team has no bots";
    if (!game.Player) return "the map has no player";
    return {};
}

void MatchManager::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap::Require(parts);
    // The result can be ignored here, because StartBots and StopBots test Enabled() before they
    // touch the bootstrap.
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
            // A slot may hold no bot; it is skipped and the rest of the team still starts.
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
