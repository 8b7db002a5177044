#pragma once

namespace engine {
class Registry;
}

// Health, hits, bots, spawners, the leaderboard, bot presentation, bullets and explosives, with
// the fields content files set.
void RegisterCombatComponents(engine::Registry& registry);

// Reaches the private fields the components expose to content files.
class CombatRegistration {
public:
    static void RegisterEnums(engine::Registry& registry);
    static void RegisterFighters(engine::Registry& registry);
    static void RegisterPresentation(engine::Registry& registry);
    static void RegisterLeaderboard(engine::Registry& registry);
    static void RegisterProjectiles(engine::Registry& registry);
    static void RegisterProps(engine::Registry& registry);
};
