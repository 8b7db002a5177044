#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/BotIdleWatch.h"
#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/Bootstrap.h"

namespace {

namespace fs = std::filesystem;

// Every bot of the arena is held in place (no fire, no walking; a disabled bot's bursts already
// under way are stopped too); two are then moved by hand.
// One steps 1.5 m every ten seconds: never idle for long. One sways 0.8 m to and fro: it never
// gets a metre from where it stood, so it idles like the bots that stand.
TEST(BotIdleWatch, CountsBotsThatNeitherGetAMetreAwayNorFire) {
    HeadlessGame::Options options;
    options.DataDir = fs::temp_directory_path() / ("bot-idle-watch-" + std::to_string(::getpid()));
    HeadlessGame game(options);
    game.LoadScene("scenes/arena.json");
    game.Step(30);
    std::vector<BotMachineGun*> bots;
    const Veltrum::GameData& data = *Veltrum::Bootstrap::Instance()->GetGameData();
    for (const auto* side : {&data.CommandosBots, &data.EnemiesBots}) {
        for (const BotData& bot : *side) bots.push_back(bot.Bot.Get());
    }
    ASSERT_EQ(bots.size(), 10u);
    for (BotMachineGun* bot : bots) {
        bot->SetEnabled(false);
        bot->StopAllCoroutines();
        bot->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    }
    engine::Transform& walker = *bots[0]->GetTransform();
    engine::Transform& swayer = *bots[1]->GetTransform();
    BotIdleWatch watch;
    const int seconds = 25;
    for (int second = 1; second <= seconds; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            game.Step();
            watch.Observe();
        }
        if (second % 10 == 0) walker.Translate({1.5f, 0.0f, 0.0f});
        swayer.Translate({second % 2 == 0 ? 0.8f : -0.8f, 0.0f, 0.0f});
    }
    EXPECT_EQ(watch.SpellsOverLimit(), 9);
    EXPECT_GT(watch.Longest().Seconds, seconds - 1.0);
    EXPECT_EQ(watch.Summary()["spellsOver20s"], 9);
    game.Quit();
    fs::remove_all(options.DataDir);
}

}  // namespace
