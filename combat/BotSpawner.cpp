#include "combat/BotSpawner.h"

#include <algorithm>

#include "combat/BotMachineGun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/Bootstrap.h"

namespace {

template <class T>
T TakeRandom(std::vector<T>& pool) {
    const auto index = static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(pool.size())));
    T taken = pool[index];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

template <class T>
bool AllSet(const std::vector<engine::Ref<T>>& refs) {
    return std::all_of(refs.begin(), refs.end(), [](const engine::Ref<T>& ref) { return bool(ref); });
}

bool AllBots(const std::vector<engine::Ref<engine::GameObject>>& templates) {
    return std::all_of(templates.begin(), templates.end(), [](const engine::Ref<engine::GameObject>& bot) {
        return bot && bot->GetComponent<BotMachineGun>();
    });
}

}  // namespace

void BotSpawner::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap::Require(parts);
    if (_maxBots > 0) {
        const auto count = static_cast<size_t>(_maxBots);
        parts.Need(_spawnPoints.size() >= count && AllSet(_spawnPoints), "_spawnPoints (one per bot)")
            .Need(_botNames.size() >= count, "_botNames (one per bot)")
            .Need(!_movementPoints.empty() && AllSet(_movementPoints), "_movementPoints")
            .Need(!_botTemplates.empty() && AllBots(_botTemplates),
                  "_botTemplates with a BotMachineGun each");
    }
    if (!parts.AllFound()) return;
    SpawnBots();
}

std::vector<BotSpawner::BotData>& BotSpawner::SideList() const {
    Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    return _isCommandos ? game.CommandosBots : game.EnemiesBots;
}

void BotSpawner::SpawnBots() {
    std::vector<engine::Ref<engine::Transform>> points = _spawnPoints;
    std::vector<std::string> names = _botNames;
    if (_maxBots < 1) return;
    for (int i = 0; i < _maxBots; ++i) {
        const engine::Ref<engine::Transform> point = TakeRandom(points);
        const std::string name = TakeRandom(names);
        const int templateId = engine::Random::Shared().Range(0, static_cast<int>(_botTemplates.size()));
        BotMachineGun* bot = SpawnBot(templateId, *point);
        BotData data{i, name, 0, templateId, _isCommandos, bot};
        SideList().push_back(data);
        WatchSlot(*bot, i);
        bot->Initialize(_movementPoints, data);
    }
}

BotMachineGun* BotSpawner::SpawnBot(int templateId, const engine::Transform& point) const {
    const engine::GameObject& original = *_botTemplates[static_cast<size_t>(templateId)];
    engine::GameObject* copy = Instantiate(original, point.Position(), point.Rotation());
    return copy->GetComponent<BotMachineGun>();
}

void BotSpawner::WatchSlot(BotMachineGun& bot, int id) {
    // The spawner may be gone with its scene by the time a bot is removed.
    bot.OnDestroyed.AddListener([spawner = engine::Ref<BotSpawner>(this), id] {
        if (spawner) spawner->StartCoroutine(spawner->RespawnWait(id));
    });
}

engine::Routine BotSpawner::RespawnWait(int id) {
    co_await engine::WaitForSeconds{RESPAWN_DELAY};
    Respawn(id);
}

void BotSpawner::Respawn(int id) {
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(_spawnPoints.size()));
    const engine::Transform& point = *_spawnPoints[static_cast<size_t>(pick)];
    BotData entry = SideList()[static_cast<size_t>(id)];
    BotMachineGun* bot = SpawnBot(entry.TemplateId, point);
    entry.Bot = bot;
    SideList()[static_cast<size_t>(id)] = entry;
    WatchSlot(*bot, id);
    bot->AutoStart = true;
    bot->Initialize(_movementPoints, entry);
}
