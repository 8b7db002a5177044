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
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/Bootstrap.h"
#include "framework/DatasDrawer.h"
#include "framework/UIManager.h"
#include "match/ArenaMatchStarter.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using combat_testing::FieldOf;

template <class T>
void Remove(BotMachineGun& bot) {
    engine::Object::DestroyImmediate(bot.GetComponent<T>());
}

template <class T>
std::function<void(BotMachineGun&)> Clear(const char* field) {
    return [field](BotMachineGun& bot) { FieldOf<engine::Ref<T>>(bot, field) = nullptr; };
}

TEST(RequiredParts, ABotWithoutAPartItFightsWithSaysSoOnceAndStandsDown) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("parts-test-" + std::to_string(::getpid()));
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
        const Case cases[] = {
            {"CharacterHealth", Remove<CharacterHealth>},
            {"CharacterRagdoll", Remove<CharacterRagdoll>},
            {"NavMeshAgent", Remove<engine::NavMeshAgent>},
            {"_bulletSpawnPoint", Clear<engine::Transform>("_bulletSpawnPoint")},
            {"_bulletTemplate", Clear<engine::GameObject>("_bulletTemplate")},
            {"", Remove<engine::Animator>},
        };
        // The spawner's template: a fighting bot may fall and be removed while the cases run.
        BotSpawner* spawner = game.GetEngine().FindObjectsOfType<BotSpawner>().at(0);
        const BotMachineGun& original =
            *FieldOf<std::vector<engine::Ref<engine::GameObject>>>(*spawner, "_botTemplates")
                 .at(0)
                 ->GetComponent<BotMachineGun>();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string name = "Broken " + std::to_string(i);
            logs.Clear();
            BotMachineGun* bot = engine::Object::Instantiate(original, engine::Vector3(0.0f, 0.5f, 0.0f),
                                                             engine::QuaternionIdentity());
            bot->GetGameObject()->SetName(name);
            cases[i].breakIt(*bot);
            game.Step(180);
            const std::string expected =
                std::string("BotMachineGun on '") + name + "' is missing " + cases[i].part;
            if (*cases[i].part) {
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

template <class T>
std::function<engine::Behaviour*(engine::GameObject&)> Adds() {
    return [](engine::GameObject& object) { return object.AddComponent<T>(); };
}

TEST(RequiredParts, ComponentsThatNeedTheBootstrapSayOnceThatThereIsNone) {
    RegisterContentTypes(engine::Registry::Instance());
    struct Case {
        const char* type;
        std::function<engine::Behaviour*(engine::GameObject&)> add;
    };
    const Case cases[] = {
        {"BotSpawner", Adds<BotSpawner>()},
        {"UIManager", Adds<Veltrum::UIManager>()},
        {"DatasDrawer", Adds<Veltrum::DatasDrawer>()},
        {"ArenaMatchStarter", Adds<ArenaMatchStarter>()},
    };
    for (const Case& c : cases) {
        engine::TestWorld world;
        engine::Behaviour* component = c.add(*world.CreateObject("Lonely"));
        world.Step(30);
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 1)
            << world.Logs().Dump(engine::LogLevel::Error);
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error,
                                          std::string(c.type) + " on 'Lonely' is missing Bootstrap"))
            << world.Logs().Dump(engine::LogLevel::Error);
        EXPECT_FALSE(component->Enabled()) << c.type;
    }
}

}  // namespace
