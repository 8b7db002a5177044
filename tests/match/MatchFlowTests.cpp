/*
 * Plays matches to their end and checks the state they end in, the analytics events and the stored
 * match number. One test lets MatchFlow drive two matches from the menu and rebuilds the expected
 * events from the summaries it hands back. The parameterised one sets scores by hand and lets a
 * one-second timer run out, so result and ratios are known beforehand. The rest cover the largest
 * match number and the clock text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/MatchFlow.h"
#include "combat/ExplosiveBarrelScript.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/MatchMakingSystem.h"
#include "tests/match/BootedGame.h"

namespace {

using engine::BootedGame;
using Veltrum::GameStateID;

// Sets off `count` of the map's barrels that still stand; returns how many stood before.
int SetOffBarrels(int count) {
    int standing = 0;
    for (ExplosiveBarrelScript* barrel :
         engine::Engine::Current().FindObjectsOfType<ExplosiveBarrelScript>()) {
        // A barrel already triggered, or with its routine under way, no longer counts as standing.
        if (barrel->explode || barrel->routineStarted) continue;
        ++standing;
        // The loop goes on after `count` is used up, so the total stays complete: with 2 asked for
        // and 5 standing, two are set off and 5 is returned.
        if (count-- > 0) barrel->explode = true;
    }
    return standing;
}

TEST(MatchFlow, TwoMatchesThroughTheMenuReportEachUnderItsOwnNumberAndStoreTheNext) {
    BootedGame booted;
    ASSERT_TRUE(booted.MenuReady());
    MatchFlow::Options options;
    options.Map = 3;
    options.Matches = 2;
    options.MatchTime = 4;
    options.ViaMenu = true;
    MatchFlow flow(booted.Flow(), options);
    std::vector<engine::Json> summaries;
    std::vector<float> frozen;
    std::vector<int> barrels;
    const bool played = flow.Run([&](const engine::Json& summary) { summaries.push_back(summary); },
                                 [&](std::string_view moment) {
                                     // Called at named moments of each match. Barrels go off once
                                     // play begins, giving one entry per match; the result moment
                                     // adds two readings per match.
                                     if (moment == "match") barrels.push_back(SetOffBarrels(2));
                                     if (moment != "result") return;
                                     frozen.push_back(engine::Time::TimeScale());
                                     frozen.push_back(engine::AudioListener::Volume());
                                 });
    ASSERT_TRUE(played) << flow.Problem();
    ASSERT_EQ(summaries.size(), 2u);
    // Time scale and volume for the first match, then for the second: the result screen stops time
    // and silences sound.
    EXPECT_EQ(frozen, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    for (int match = 1; match <= 2; ++match) {
        const engine::Json& summary = summaries[static_cast<size_t>(match - 1)];
        const std::string result = summary["result"];
        // The summary says "Lost" where the analytics event says "Lose"; the other results are
        // spelled alike in both.
        const std::string end = result == "Lost" ? "Lose" : result;
        const std::string n = std::to_string(match);
        const engine::Json& player = summary["player"];
        const int kills = player["kills"];
        const int respawns = player["respawns"];
        const int shots = player["shots"];
        const int hits = player["hits"];
        const auto figure = [&](const std::string& name, int value) {
            return "MATCH " + n + " RESULT. " + name + "-" + std::to_string(value);
        };
        // The whole list is compared, so an event that is extra, missing or out of order fails. KD
        // and SH are integer divisions that drop the fraction, and with a divisor of 0 the
        // dividend itself is reported.
        const std::vector<std::string> expected = {
            "MATCH " + n + " START",
            "MATCH " + n + " END: " + end,
            figure("Kills", kills),
            figure("Respawns", respawns),
            figure("Highest Streak", summary["record"]["HighestStreak"]),
            figure("Grenades", player["grenades"]),
            figure("KD", respawns != 0 ? kills / respawns : kills),
            figure("SH", shots != 0 ? hits / shots : hits)};
        EXPECT_EQ(summary["events"].get<std::vector<std::string>>(), expected);
        EXPECT_EQ(summary["matchNumber"], match);
        // The clock ran out after the match time, within a frame or two.
        EXPECT_NEAR(summary["matchSeconds"].get<double>(), 4.0, 0.05);
        const int standing = barrels[static_cast<size_t>(match - 1)];
        // Only a range is checked, as further barrels may go off during play: at least the two
        // triggered here, at most those standing at the start.
        EXPECT_GE(summary["barrelsSetOff"].get<int>(), 2);
        EXPECT_LE(summary["barrelsSetOff"].get<int>(), standing);
        // The stored record already holds the number of the next match: 2 after the first, 3 after
        // the second.
        EXPECT_EQ(summary["record"]["MatchId"], match + 1);
        EXPECT_EQ(summary["errors"].size(), 0u) << summary.dump();
        const int commandos = summary["commandosKills"];
        const int enemies = summary["enemiesKills"];
        EXPECT_EQ(result, commandos == enemies ? "Draw" : commandos > enemies ? "Win" : "Lost");
    }
    // Back in the menu after the second match: time and sound run again.
    EXPECT_EQ(BootedGame::Framework().GetCurrentGamestateID(), GameStateID::Menu);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::Volume(), BootedGame::Player().Volume);
    EXPECT_EQ(BootedGame::Player().MatchId, 3);
}

// Scores and counters put into the game, followed by what must come out: the final state, the word
// in the END event and the two ratios.
struct ResultCase {
    int commandos, enemies, kills, respawns, hits, shots;
    GameStateID state;
    const char* end;
    int kd, sh;
};

class MatchResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(MatchResultTest, TheTimerEndsInTheStateTheScoresGiveAndReportsTheFigures) {
    const ResultCase c = GetParam();
    BootedGame booted;
    ASSERT_TRUE(booted.MenuReady());
    Veltrum::Bootstrap& framework = BootedGame::Framework();
    Veltrum::GameData& game = BootedGame::Data();
    // Changes a copy and points the game at it, leaving the loaded record as it was. This comes
    // before StartTimer(), so the one-second length is in place when the timer is started.
    auto balance = std::make_shared<Veltrum::GameBalance>(*game.BalanceConfig);
    balance->MatchTime = 1;
    game.BalanceConfig = balance;
    auto& system = *framework.GetSystem<MatchMakingSystem>();
    system.StartTimer();
    framework.ChangeGameState(GameStateID::Game);
    // Filled in after the switch to the Game state and before the first frame, so the figures
    // stand when the timer runs out a second later.
    game.CommandosKills = c.commandos;
    game.EnemiesKills = c.enemies;
    // A single row whose last value is the kill count that the Kills and KD events must show.
    game.LeaderboardItems = {{true, true, nullptr, c.kills}};
    game.RespawnsCount = c.respawns;
    game.HitsCount = c.hits;
    game.ShootsCount = c.shots;
    game.GrenadesCount = 2;
    ASSERT_TRUE(booted.Flow().StepUntil(&FlowPlayer::InResult, 3.0));
    EXPECT_EQ(framework.GetCurrentGamestateID(), c.state);
    EXPECT_FALSE(system.IsTiming());
    const std::vector<std::string> expected = {"MATCH 1 START",
                                               std::string("MATCH 1 END: ") + c.end,
                                               "MATCH 1 RESULT. Kills-" + std::to_string(c.kills),
                                               "MATCH 1 RESULT. Respawns-" + std::to_string(c.respawns),
                                               "MATCH 1 RESULT. Highest Streak-0",
                                               "MATCH 1 RESULT. Grenades-2",
                                               "MATCH 1 RESULT. KD-" + std::to_string(c.kd),
                                               "MATCH 1 RESULT. SH-" + std::to_string(c.sh)};
    EXPECT_EQ(booted.Events(), expected);
    // A new save starts at match 1, and finishing that match moves the number on to 2.
    EXPECT_EQ(BootedGame::Player().MatchId, 2);
    // Further frames change nothing until the timer starts again.
    booted.Game().Step(30);
    EXPECT_EQ(booted.Events().size(), expected.size());
}

// In the Win row 7 kills over 3 respawns give 2, and 4 hits over 10 shots give 0. The Lost row has
// no respawns, so KD is the 7 kills themselves; the last row has no shots, so SH is its 3 hits.
INSTANTIATE_TEST_SUITE_P(Results, MatchResultTest,
                         ::testing::Values(ResultCase{0, 0, 0, 0, 0, 0, GameStateID::Draw, "Draw", 0, 0},
                                           ResultCase{5, 3, 7, 3, 4, 10, GameStateID::Win, "Win", 2, 0},
                                           ResultCase{2, 6, 7, 0, 10, 10, GameStateID::Lost, "Lose", 7, 1},
                                           ResultCase{4, 4, 1, 2, 3, 0, GameStateID::Draw, "Draw", 0, 3}));

// A stored record may carry any number; the last one there is keeps being used, never a negative.
TEST(MatchNumber, AtTheTopOfItsRangeStaysThereAfterTheMatch) {
    BootedGame booted;
    ASSERT_TRUE(booted.MenuReady());
    Veltrum::GameData& game = BootedGame::Data();
    auto balance = std::make_shared<Veltrum::GameBalance>(*game.BalanceConfig);
    balance->MatchTime = 1;
    game.BalanceConfig = balance;
    constexpr int32_t TOP = std::numeric_limits<int32_t>::max();
    // One more than this does not fit the type, so the usual step to the next number has to be
    // held back.
    BootedGame::Player().MatchId = TOP;
    BootedGame::Framework().GetSystem<MatchMakingSystem>()->StartTimer();
    BootedGame::Framework().ChangeGameState(GameStateID::Game);
    ASSERT_TRUE(booted.Flow().StepUntil(&FlowPlayer::InResult, 3.0));
    EXPECT_EQ(BootedGame::Player().MatchId, TOP);
    // The match still reports under the top number, and with no shots and no hits its SH is 0.
    EXPECT_EQ(booted.Events().back(), "MATCH 2147483647 RESULT. SH-0");
}

TEST(MatchTimer, ShowsWholeMinutesAndSecondsAndNeverANegativeTime) {
    // Fractions are cut off, not rounded: 300 seconds less one sixtieth is 299 whole seconds, 4 ×
    // 60 + 59, hence "04:59" and not "05:00". Just below zero the text stays at "00:00".
    const std::vector<std::pair<float, std::string>> cases = {{300.0f - 1.0f / 60.0f, "04:59"},
                                                              {61.5f, "01:01"},
                                                              {59.99f, "00:59"},
                                                              {0.0f, "00:00"},
                                                              {-0.01f, "00:00"}};
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(MatchMakingSystem::FormatTime(seconds), shown) << seconds;
}

}  // namespace
