#pragma once

#include <string>
#include <vector>

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/BotData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class BotMachineGun;

// Creates one side's team when the match scene starts and puts a fresh bot in a slot one second
// after the slot's bot has been removed, with the same name, kills and template.
class BotSpawner : public engine::Behaviour {
public:
    using BotData = ::BotData;

    static constexpr float RESPAWN_DELAY = 1.0f;

    void Start() override;
    // What keeps this spawner from filling its team, one line per field ("_spawnPoints: is
    // empty"); empty when it can. The content check reports these, and Start refuses to spawn.
    std::vector<std::string> Problems() const;
    bool IsCommandos() const { return _isCommandos; }
    const std::vector<engine::Ref<engine::Transform>>& SpawnPoints() const { return _spawnPoints; }
    const std::vector<engine::Ref<engine::Transform>>& MovementPoints() const { return _movementPoints; }

private:
    friend class CombatRegistration;

    void SpawnBots();
    std::vector<BotData>& SideList() const;
    BotMachineGun* SpawnBot(int templateId, const engine::Transform& point) const;
    void WatchSlot(BotMachineGun& bot, int id);
    engine::Routine RespawnWait(int id);
    void Respawn(int id);

    std::vector<engine::Ref<engine::GameObject>> _botTemplates;
    std::vector<engine::Ref<engine::Transform>> _movementPoints;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    int _maxBots = 0;
    bool _isCommandos = false;
    std::vector<std::string> _botNames;
};
