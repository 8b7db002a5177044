/*
 * Plays the same forty-second arena match several times without a window and checks that the seed
 * alone decides how it goes. Fight builds a game, steps it and folds the kills and the bots'
 * positions into an Outcome. The test then compares Outcomes with drawing on or off, with the
 * guns' effects stripped and with the object pool switched off.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "framework/Bootstrap.h"
#include "tests/combat/CombatTestSupport.h"

namespace {

using combat_testing::FieldOf;

struct Outcome {
    int commandosKills = 0;
    int enemiesKills = 0;
    uint64_t fighters = 0;  // hash of every fighter's place
    bool operator==(const Outcome&) const = default;
};

// Casings, damage numbers and muzzle sparks off, on the bots fighting and on those still to come.
void StripPresentation(engine::Engine& engine) {
    std::vector<BotMachineGun*> guns = engine.FindObjectsOfType<BotMachineGun>();
    for (BotSpawner* spawner : engine.FindObjectsOfType<BotSpawner>()) {
        for (auto& original :
             FieldOf<std::vector<engine::Ref<engine::GameObject>>>(*spawner, "_botTemplates"))
            guns.push_back(original->GetComponent<BotMachineGun>());
    }
    for (BotMachineGun* gun : guns) {
        FieldOf<engine::Ref<engine::GameObject>>(*gun, "_casingTemplate") = {};
        FieldOf<engine::Ref<engine::GameObject>>(*gun, "_damageTemplate") = {};
        FieldOf<engine::Ref<engine::ParticleSystem>>(*gun, "_muzzleParticles") = {};
    }
}

// Drawn makes every effect as a window would (impacts, blood, casings, numbers, particles' flight);
// headless leaves them unmade; stripped takes casings, numbers and sparks off the guns as well.
enum class Looks { Drawn, Headless, Stripped };

// Runs one match from load to teardown. The Outcome is filled inside the inner block, while the
// game and its match data still exist.
Outcome Fight(uint64_t seed, Looks looks, bool keepRemovedCopies = true) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("arena-replay-" + std::to_string(::getpid()));
    HeadlessGame::Options options;
    options.Seed = seed;
    options.DataDir = data;
    Outcome outcome;
    {
        HeadlessGame game(options);
        game.GetEngine().SetDrawing(looks == Looks::Drawn);
        game.GetEngine().Pool().Enabled = keepRemovedCopies;
        game.LoadScene("scenes/arena.json");
        game.Step();
        // Stripping waits for the first step, so that bots made during that step are in the list
        // as well.
        if (looks == Looks::Stripped) StripPresentation(game.GetEngine());
        game.Step(static_cast<int>(40.0f / game.FrameTime()));
        const Veltrum::GameData& match = *Veltrum::Bootstrap::Instance()->GetGameData();
        outcome.commandosKills = match.CommandosKills;
        outcome.enemiesKills = match.EnemiesKills;
        // The order of sides, slots and coordinates is part of the hash, and an empty slot adds
        // nothing. Hashing the raw float bits makes the smallest drift in a position show.
        for (const auto* side : {&match.CommandosBots, &match.EnemiesBots}) {
            for (const BotData& slot : *side) {
                if (!slot.Bot) continue;
                const engine::Vector3 p = slot.Bot->GetTransform()->Position();
                for (const float value : {p.x, p.y, p.z})
                    outcome.fighters = outcome.fighters * 1099511628211ull ^ std::bit_cast<uint32_t>(value);
            }
        }
    }
    // The block above has destroyed the game by now, so its directory can go. The next run in this
    // process uses the same path and must not find this run's files.
    std::filesystem::remove_all(data);
    return outcome;
}

TEST(ArenaReplayTest, OneSeedPlaysTheSameMatchTwiceDrawnOrNotAndWithoutCasingsSparksOrDamageNumbers) {
    const Outcome first = Fight(5, Looks::Drawn);
    EXPECT_GT(first.commandosKills + first.enemiesKills, 0);
    EXPECT_EQ(Fight(5, Looks::Drawn), first);
    EXPECT_EQ(Fight(5, Looks::Headless), first) << "effects left unmade where nothing draws";
    EXPECT_EQ(Fight(5, Looks::Stripped), first);
    EXPECT_EQ(Fight(5, Looks::Drawn, false), first)
        << "bullets and effects made anew instead of taken up again";
    // A different seed has to give a different Outcome, or the equalities above would prove
    // nothing.
    EXPECT_NE(Fight(6, Looks::Headless), first);
}

}  // namespace
