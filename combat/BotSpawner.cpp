/*
 * Fills one side's slots at match start and refills a slot after its bot is destroyed. Start
 * checks the set-up through Problems before SpawnBots places the team; WatchSlot then hooks each
 * new bot, and its removal leads through RespawnWait to Respawn, which hooks the replacement in
 * turn. One number is the loop index, the id given to WatchSlot and the position in the side's
 * list, so that list must be empty before SpawnBots and keep its order afterwards.
 */
#include "combat/BotSpawner.h"

#include "combat/BotMachineGun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/Bootstrap.h"

namespace {

// Removes what it draws, so no pool position is handed out twice. The pool must not be empty; the
// upper bound is exclusive, so 4 entries give an index from 0 to 3.
template <class T>
T TakeRandom(std::vector<T>& pool) {
    const auto index = static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(pool.size())));
    T taken = pool[index];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

}  // namespace

void BotSpawner::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap::Require(parts);
    // Every problem names the field and why, so the one error says what to mend.
    for (const std::string& problem : Problems()) parts.Need(false, problem);
    if (!parts.AllFound()) return;
    SpawnBots();
}

std::vector<std::string> BotSpawner::Problems() const {
    std::vector<std::string> problems;
    // A spawner asked for no bots needs no lists, so empty ones are not reported.
    if (_maxBots < 1) return problems;
    auto checkList = [&problems](const char* field, const auto& list) {
        if (list.empty()) problems.push_back(std::string(field) + ": is empty");
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) problems.push_back(std::string(field) + "[" + std::to_string(i) + "]: is not set");
        }
    };
    checkList("_spawnPoints", _spawnPoints);
    checkList("_movementPoints", _movementPoints);
    checkList("_botTemplates", _botTemplates);
    for (size_t i = 0; i < _botTemplates.size(); ++i) {
        if (_botTemplates[i] && !_botTemplates[i]->GetComponent<BotMachineGun>())
            problems.push_back("_botTemplates[" + std::to_string(i) + "]: has no BotMachineGun");
    }
    const auto bots = static_cast<size_t>(_maxBots);
    // An empty list was already reported above. SpawnBots uses up one point per bot, so 6 bots on
    // 5 points would run the pool dry.
    if (!_spawnPoints.empty() && bots > _spawnPoints.size()) {
        problems.push_back("_maxBots: " + std::to_string(_maxBots) + " is more than the " +
                           std::to_string(_spawnPoints.size()) + " spawn points");
    }
    if (bots > _botNames.size()) {
        problems.push_back("_botNames: " + std::to_string(_botNames.size()) + " names for " +
                           std::to_string(_maxBots) + " bots");
    }
    return problems;
}

std::vector<BotSpawner::BotData>& BotSpawner::SideList() const {
    Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    return _isCommandos ? game.CommandosBots : game.EnemiesBots;
}

void BotSpawner::SpawnBots() {
    // Copies, because TakeRandom empties them; Respawn still needs the full `_spawnPoints`.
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

// Relies on Problems having shown that the template is set and carries a BotMachineGun.
BotMachineGun* BotSpawner::SpawnBot(int templateId, const engine::Transform& point) const {
    const engine::GameObject& original = *_botTemplates[static_cast<size_t>(templateId)];
    engine::GameObject* copy = Instantiate(original, point.Position(), point.Rotation());
    return copy->GetComponent<BotMachineGun>();
}

// The listener belongs to this one bot, so a replacement needs its own call. The wait runs on the
// spawner, since the bot is going away.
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
    // A spawn point or template removed since the start leaves the slot empty, and so does a
    // match whose bot lists were cleared (the way back to the menu) while the wait ran.
    if (!Problems().empty() || !Veltrum::Bootstrap::Instance()) return;
    if (static_cast<size_t>(id) >= SideList().size()) return;
    // Picks from the whole list, so unlike the first team a replacement may share a point with
    // another bot.
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(_spawnPoints.size()));
    const engine::Transform& point = *_spawnPoints[static_cast<size_t>(pick)];
    // Read after the wait, so changes made to the entry meanwhile carry over; only Bot is
    // replaced.
    BotData entry = SideList()[static_cast<size_t>(id)];
    BotMachineGun* bot = SpawnBot(entry.TemplateId, point);
    entry.Bot = bot;
    SideList()[static_cast<size_t>(id)] = entry;
    WatchSlot(*bot, id);
    // Set before Initialize, and only for replacements; SpawnBots leaves the template's value.
    bot->AutoStart = true;
    bot->Initialize(_movementPoints, entry);
}
