#include <gtest/gtest.h>

#include "app/BalanceSettings.h"
#include "app/BalanceStats.h"
#include "app/ToolInputs.h"

namespace {

TEST(BalanceStats, WilsonIntervalsMatchTheirClosedForm) {
    const struct {
        int successes, trials;
        double low, high;
    } cases[] = {{0, 10, 0.0, 0.2775},
                 {5, 10, 0.2366, 0.7634},
                 {10, 10, 0.7225, 1.0},
                 {1, 1, 0.2065, 1.0},
                 {0, 0, 0.0, 1.0}};
    for (const auto& c : cases) {
        const RateInterval rate = WilsonInterval(c.successes, c.trials);
        EXPECT_NEAR(rate.Low, c.low, 1e-4) << c.successes << "/" << c.trials;
        EXPECT_NEAR(rate.High, c.high, 1e-4) << c.successes << "/" << c.trials;
        EXPECT_LE(rate.Low, rate.Rate);
        EXPECT_GE(rate.High, rate.Rate);
    }
}

TEST(BalanceStats, AggregatesAreCountedPerMapAndLeaveFailedMatchesOut) {
    const auto match = [](int map, const char* result, int commandos, int enemies, const char* kd) {
        return engine::Json{{"map", map},
                            {"seed", 1},
                            {"matchSeconds", 10},
                            {"summary",
                             {{"result", result},
                              {"commandosKills", commandos},
                              {"enemiesKills", enemies},
                              {"player", {{"kills", commandos}, {"deaths", 1}}},
                              {"events", {"MATCH 1 START", std::string("MATCH 1 RESULT. KD-") + kd}}}}};
    };
    const engine::Json matches = {match(2, "Win", 6, 2, "6"),
                                  match(2, "Lost", 1, 5, "1"),
                                  match(2, "Win", 4, 3, "4"),
                                  match(3, "Draw", 2, 2, "2"),
                                  {{"map", 3}, {"seed", 9}, {"failure", "crashed: Segmentation fault"}}};
    const engine::Json maps = AggregateMatches(matches);
    ASSERT_TRUE(maps.contains("2") && maps.contains("3"));
    const engine::Json& two = maps["2"];
    EXPECT_EQ(two["matches"], 3);
    EXPECT_EQ(two["win"]["count"], 2);
    EXPECT_NEAR(two["win"]["rate"].get<double>(), 2.0 / 3, 1e-9);
    EXPECT_NEAR(two["win"]["low"].get<double>(), WilsonInterval(2, 3).Low, 1e-12);
    EXPECT_EQ(two["loss"]["count"], 1);
    EXPECT_NEAR(two["commandosKills"].get<double>(), 11.0 / 3, 1e-9);
    EXPECT_NEAR(two["enemiesKills"].get<double>(), 10.0 / 3, 1e-9);
    EXPECT_NEAR(two["kd"].get<double>(), 11.0 / 3, 1e-9);
    EXPECT_TRUE(two["sh"].is_null());
    EXPECT_EQ(maps["3"]["matches"], 1);
    EXPECT_EQ(maps["3"]["failed"], 1);
    EXPECT_EQ(maps["3"]["draw"]["rate"], 1.0);
}

TEST(BalanceSettings, SettingsReadAsMembersAndMalformedOnesAreNamed) {
    EXPECT_EQ(ParseBalanceSettings({"MatchTime=60", "EnemyMachineGunSprintForPlayer=1.5,3", "Name=x"}),
              (engine::Json{{"MatchTime", 60}, {"EnemyMachineGunSprintForPlayer", {1.5, 3}}, {"Name", "x"}}));
    const struct {
        std::vector<std::string> settings;
        std::string message;
    } bad[] = {{{"MatchTime"}, "--set MatchTime: expected Member=value"},
               {{"=5"}, "--set =5: expected"},
               {{"MatchTime=1", "MatchTime=2"}, "MatchTime is set twice"}};
    for (const auto& c : bad) {
        try {
            ParseBalanceSettings(c.settings);
            ADD_FAILURE() << c.message;
        } catch (const ToolError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
