/*
 * Breaks bots and other components on purpose and checks that losing a required part is reported
 * in one error and disables the component, while a bot without its Animator plays on. The first
 * test copies a bot from the spawner's template in a loaded headless arena, damages the copy and
 * lets the game run. The second adds a component alone to a bare world, steps, makes calls on it
 * and steps again. Both judge by the captured error log, which has to start empty for each case or
 * the counts mean nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/ContentTypes.h"
#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "combat/CharacterHealth.h"
#include "combat/CharacterRagdoll.h"
#include "combat/Leaderboard.h"
#include "combat/LeaderboardItem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/Bootstrap.h"
#include "framework/DatasDrawer.h"
#include "framework/UIManager.h"
#include "match/ArenaMatchStarter.h"
#include "match/MatchManager.h"
#include "player/MobileInput.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using combat_testing::FieldOf;

// Takes a whole component off the bot; cases about a reference held in a field use Clear instead.
template <class T>
void Remove(BotMachineGun& bot) {
    engine::Object::DestroyImmediate(bot.GetComponent<T>());
}

// Builds a case action that sets a named reference field to null. T has to be the type that the
// field's Ref holds, since FieldOf is asked for exactly engine::Ref<T>. The lambda keeps just the
// pointer to the name, so pass a string literal or other text that outlives the case table.
template <class T>
std::function<void(BotMachineGun&)> Clear(const char* field) {
    return [field](BotMachineGun& bot) { FieldOf<engine::Ref<T>>(bot, field) = nullptr; };
}

TEST(RequiredParts, ABotWithoutAPartItFightsWithSaysSoOnceAndStandsDown) {
    // The process id keeps test processes that run at the same time out of each other's data.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("parts-test-" + std::to_string(::getpid()));
    // Declared outside the inner block so that it outlives the game. The block also ends the game
    // before its data directory is removed.
    engine::LogCapture logs;
    {
        HeadlessGame::Options options;
        options.Seed = 5;
        options.DataDir = dataDir;
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        game.Step(3);
        struct Case {
            const char* part;  // empty: the bot plays on without it
            std::function<void(BotMachineGun&)> breakIt;
        };
        // The text is appended to the expected message, so it has to match the bot's own wording.
        // The two number cases cover both ways to miss "above 0": exactly 0 and the negative -60.
        const Case cases[] = {
            {"CharacterHealth", Remove<CharacterHealth>},
            {"CharacterRagdoll", Remove<CharacterRagdoll>},
            {"NavMeshAgent", Remove<engine::NavMeshAgent>},
            {"_bulletSpawnPoint", Clear<engine::Transform>("_bulletSpawnPoint")},
            {"_bulletTemplate", Clear<engine::GameObject>("_bulletTemplate")},
            {"_rotationSpeed (above 0)",
             [](BotMachineGun& bot) { FieldOf<float>(bot, "_rotationSpeed") = 0.0f; }},
            {"_bulletForce (above 0)",
             [](BotMachineGun& bot) { FieldOf<float>(bot, "_bulletForce") = -60.0f; }},
            {"", Remove<engine::Animator>},
        };
        // The spawner's template: a fighting bot may fall and be removed while the cases run.
        BotSpawner* spawner = game.GetEngine().FindObjectsOfType<BotSpawner>().at(0);
        // A reference to the template itself. Each case copies it and breaks the copy, so damage
        // from one case does not carry over to the next.
        const BotMachineGun& original =
            *FieldOf<std::vector<engine::Ref<engine::GameObject>>>(*spawner, "_botTemplates")
                 .at(0)
                 ->GetComponent<BotMachineGun>();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string name = "Broken " + std::to_string(i);
            // Cleared before the copy is made, so the count below also includes errors logged
            // while the bot is created and set up.
            logs.Clear();
            BotMachineGun* bot = engine::Object::Instantiate(original, engine::Vector3(0.0f, 0.5f, 0.0f),
                                                             engine::QuaternionIdentity());
            bot->GetGameObject()->SetName(name);
            // Given its team's patrol points as the spawner gives them: a bot that plays on walks.
            BotData data;
            data.IsCommandos = original.IsCommandos;
            data.Name = name;
            bot->Initialize(FieldOf<std::vector<engine::Ref<engine::Transform>>>(*spawner, "_movementPoints"),
                            data);
            // The bot is complete while it is being set up and loses the part before the game
            // steps again.
            cases[i].breakIt(*bot);
            game.Step(180);
            // For i = 0 this gives "BotMachineGun on 'Broken 0' is missing CharacterHealth". The
            // number in the name ties the error to this case's bot.
            const std::string expected =
                std::string("BotMachineGun on '") + name + "' is missing " + cases[i].part;
            if (*cases[i].part) {
                // One error over 180 steps: a report repeated on each step would fail here.
                EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << logs.Dump(engine::LogLevel::Error);
                EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, expected))
                    << logs.Dump(engine::LogLevel::Error);
                EXPECT_FALSE(bot->Enabled()) << cases[i].part;
            } else {
                EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << logs.Dump(engine::LogLevel::Error);
                EXPECT_TRUE(bot->Enabled());
            }
        }
    }
    std::filesystem::remove_all(dataDir);
}

// A component added on its own, in a world without a bootstrap, and what others then ask of it.
struct Lonely {
    const char* missing;
    std::function<engine::Behaviour*(engine::GameObject&)> add;
    std::function<void(engine::Behaviour&)> use;
};

// Wraps a typed case in the untyped record so that different components fit one table. The cast
// back to T holds because the same record's add created the component, so add and use must stay
// paired. The action is copied into the lambda and does not depend on the argument's lifetime.
template <class T>
Lonely Alone(
    const char* missing, std::function<void(T&)> use = [](T&) {}) {
    return {missing, [](engine::GameObject& object) { return object.AddComponent<T>(); },
            [use](engine::Behaviour& component) { use(static_cast<T&>(component)); }};
}

TEST(RequiredParts, AComponentMissingAPartSaysSoOnceAndWhatItIsAskedLaterDoesNotFail) {
    RegisterContentTypes(engine::Registry::Instance());
    BodyPart::HitData enemyShot;
    enemyShot.HitterType = BodyPart::HitterType::Enemy;
    const Lonely cases[] = {
        Alone<BotMachineGun>(
            "Bootstrap, CharacterHealth, CharacterRagdoll, NavMeshAgent, _bulletSpawnPoint and "
            "_bulletTemplate with a BulletScript and its BulletBody",
            [enemyShot](BotMachineGun& bot) {
                // By now the bot has stepped and should have stood down; both calls must still
                // return without throwing.
                bot.StartPlaying();
                bot.OnHit(enemyShot);
            }),
        Alone<BotSpawner>("Bootstrap"),
        Alone<Veltrum::UIManager>("Bootstrap"),
        Alone<Veltrum::DatasDrawer>("Bootstrap"),
        Alone<ArenaMatchStarter>("Bootstrap and MatchManager"),
        Alone<MatchManager>("Bootstrap",
                            [](MatchManager& m) {
                                m.StartMatch();
                                m.StopMatch();
                            }),
        Alone<Leaderboard>("Bootstrap and _template with a LeaderboardItem",
                           [](Leaderboard& l) { l.UpdateItems(); }),
        Alone<LeaderboardItem>("_killsCountText and _numberText",
                               [](LeaderboardItem& row) { row.UpdateItem(3, 1, nullptr, true, false); }),
        Alone<BodyPart>("character", [enemyShot](BodyPart& part) { part.Hit(enemyShot); }),
        Alone<MobileInput>("_input, _joystick and _running",
                           [](MobileInput& input) { input.SetInputType(); }),
    };
    for (const Lonely& c : cases) {
        // A new world for each case starts with its own log, so no clearing is needed here.
        engine::TestWorld world;
        engine::Behaviour* component = c.add(*world.CreateObject("Lonely"));
        // The first 30 steps give the component time to report. The second 30 come after the
        // calls, so the count of one also proves that neither the calls nor later steps report
        // again.
        world.Step(30);
        EXPECT_NO_THROW(c.use(*component)) << c.missing;
        world.Step(30);
        // The closing semicolon pins the end of the list: a message that went on after "Bootstrap"
        // to name another part would not match "is missing Bootstrap;".
        const std::string expected = component->Type().Name() + " on 'Lonely' is missing " + c.missing + ";";
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 1)
            << world.Logs().Dump(engine::LogLevel::Error);
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, expected))
            << expected << "\n"
            << world.Logs().Dump(engine::LogLevel::Error);
        EXPECT_FALSE(component->Enabled()) << expected;
    }
}

}  // namespace
