/*
 * Takes a working spawner and a working bot template out of a booted arena, breaks one thing in a
 * copy per case, and expects the content check to return one problem and log it with the file,
 * object and field. The fixture boots the game and holds the log capture that both tests read, so
 * the log is cleared before each measurement. Private fields are reached through FieldOf. The
 * spawner test goes on to activate the broken copy and compares the number of bots in the match
 * before and after.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/ContentRules.h"
#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "combat/CharacterRagdoll.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "framework/Bootstrap.h"
#include "tests/combat/CombatTestSupport.h"

namespace {

using combat_testing::FieldOf;
using Points = std::vector<engine::Ref<engine::Transform>>;

// The arena booted headless, a few frames in, its data folder removed afterwards.
class BadSpawner : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's data. The fixed seed makes the boot repeatable.
    BadSpawner()
        : dataDir(std::filesystem::temp_directory_path() / ("bad-spawner-" + std::to_string(::getpid()))) {
        HeadlessGame::Options options;
        options.Seed = 3;
        options.DataDir = dataDir;
        game.emplace(options);
        game->LoadScene("scenes/arena.json");
        game->Step(3);
    }
    ~BadSpawner() override {
        // Members are destroyed only after this body has run, so without the reset the game would
        // still be alive while its data folder is deleted.
        game.reset();
        std::filesystem::remove_all(dataDir);
    }

    const std::filesystem::path dataDir;
    engine::LogCapture logs;
    // Optional because the game needs options that are filled in the constructor body, and because
    // the destructor must end it early.
    std::optional<HeadlessGame> game;
};

// Spawner set-ups that once read past the end of a list at the start of a match. The content
// check names the object and the field, and at run time the spawner says so once and spawns
// nothing.
TEST_F(BadSpawner, ASpawnerThatCannotFillItsTeamIsReportedAndSpawnsNothing) {
    BotSpawner* original = nullptr;
    for (engine::GameObject* root : game->GetEngine().ActiveScene()->RootObjects()) {
        // The first spawner found is kept, and later roots are skipped.
        if (!original) original = root->GetComponentInChildren<BotSpawner>(true);
    }
    ASSERT_NE(original, nullptr);
    struct Case {
        const char* problem;
        std::function<void(BotSpawner&)> breakIt;
    };
    // The problem text is matched twice: behind the file, object and component prefix for the
    // content check, and alone for the run-time message.
    const Case cases[] = {
        {"_spawnPoints: is empty", [](BotSpawner& s) { FieldOf<Points>(s, "_spawnPoints").clear(); }},
        {"_movementPoints: is empty", [](BotSpawner& s) { FieldOf<Points>(s, "_movementPoints").clear(); }},
        {"_spawnPoints[0]: is not set",
         [](BotSpawner& s) { FieldOf<Points>(s, "_spawnPoints")[0] = nullptr; }},
        {"_botTemplates: is empty",
         [](BotSpawner& s) {
             FieldOf<std::vector<engine::Ref<engine::GameObject>>>(s, "_botTemplates").clear();
         }},
        {"_maxBots: 12 is more than the",
         [](BotSpawner& s) {
             // The names grow along with the bot limit. Otherwise twelve bots with too few names
             // would break a second rule, and the count of one below would fail.
             FieldOf<int>(s, "_maxBots") = 12;
             FieldOf<std::vector<std::string>>(s, "_botNames").resize(12, "Extra");
         }},
        {"_botNames: 1 names for",
         [](BotSpawner& s) { FieldOf<std::vector<std::string>>(s, "_botNames").resize(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        engine::GameObject* copy = engine::Object::Instantiate(*original->GetGameObject());
        copy->SetName("Broken spawner");
        // Kept inactive until the content check is done, so that the run-time error can be counted
        // apart from the check's own.
        copy->SetActive(false);
        BotSpawner& spawner = *copy->GetComponent<BotSpawner>();
        c.breakIt(spawner);
        logs.Clear();
        EXPECT_EQ(CheckContentRules({copy}, "arena.json"), 1);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                                  std::string("arena.json: Broken spawner: BotSpawner.") + c.problem))
            << logs.Dump(engine::LogLevel::Error);

        logs.Clear();
        // Both teams are added up, so a bot that appears on either side changes the sum.
        const auto bots = Veltrum::Bootstrap::Instance()->GetGameData()->EnemiesBots.size() +
                          Veltrum::Bootstrap::Instance()->GetGameData()->CommandosBots.size();
        copy->SetActive(true);
        game->Step(3);
        // Three frames have passed, so a spawner that repeated its complaint in each of them would
        // give 3 here.
        EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << logs.Dump(engine::LogLevel::Error);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, c.problem)) << logs.Dump(engine::LogLevel::Error);
        EXPECT_FALSE(spawner.Enabled());
        EXPECT_EQ(Veltrum::Bootstrap::Instance()->GetGameData()->EnemiesBots.size() +
                      Veltrum::Bootstrap::Instance()->GetGameData()->CommandosBots.size(),
                  bots);
        engine::Object::Destroy(copy);
        game->Step();
    }
}

// A bot template that could not fight is named by the content check, field by field, before any
// match has to find out.
TEST_F(BadSpawner, ABotTemplateThatCannotFightIsNamedByTheContentCheck) {
    // Using at(0) makes an arena without a spawner fail with an exception instead of reading past
    // the end of the list.
    BotSpawner* spawner = game->GetEngine().FindObjectsOfType<BotSpawner>().at(0);
    const engine::GameObject& original =
        *FieldOf<std::vector<engine::Ref<engine::GameObject>>>(*spawner, "_botTemplates").at(0);
    struct Case {
        const char* problem;
        std::function<void(BotMachineGun&)> breakIt;
    };
    const Case cases[] = {
        {"(object): needs a CharacterRagdoll",
         [](BotMachineGun& bot) { engine::Object::DestroyImmediate(bot.GetComponent<CharacterRagdoll>()); }},
        {"_bulletTemplate: missing or without a BulletScript and its BulletBody",
         [](BotMachineGun& bot) {
             FieldOf<engine::Ref<engine::GameObject>>(bot, "_bulletTemplate") = nullptr;
         }},
        {"_rotationSpeed: not above 0",
         [](BotMachineGun& bot) { FieldOf<float>(bot, "_rotationSpeed") = 0.0f; }},
    };
    // The unbroken template must pass first. This shows that the single problem counted in each
    // case below comes from the break alone.
    EXPECT_EQ(CheckContentRules({engine::Object::Instantiate(original)}, "bot.json"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        engine::GameObject* copy = engine::Object::Instantiate(original);
        copy->SetActive(false);
        copy->SetName("Broken bot");
        c.breakIt(*copy->GetComponent<BotMachineGun>());
        logs.Clear();
        EXPECT_EQ(CheckContentRules({copy}, "bot.json"), 1);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                                  std::string("bot.json: Broken bot: BotMachineGun.") + c.problem))
            << logs.Dump(engine::LogLevel::Error);
        engine::Object::Destroy(copy);
    }
}

}  // namespace
