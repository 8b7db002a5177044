/*
 * Checks the balance report's arithmetic and its input parsing against values that can be worked
 * out by hand. The tests follow the data upwards: intervals for a single rate, aggregates per map,
 * significance tests, then the comparison of two whole reports built from made-up scores. Matches
 * that failed are mixed in on purpose, since they must not count towards the averages. The error
 * cases check the message as well as the exception.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/BalanceCompare.h"
#include "app/BalanceSettings.h"
#include "app/BalanceStats.h"
#include "app/ToolInputs.h"

namespace {

// The bounds are those of a 95% interval, z about 1.96. For 0 of 10 the upper bound is z²/(10 +
// z²) = 3.8415/13.8415 = 0.2775. With no trials nothing is known, so the interval is the full 0 to
// 1, and the rate must still be a number inside it.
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
    // Builds one finished match of 30 seconds. The ratio in the result event equals the player's
    // kills over the single death, so the text and the counters agree; barrels are 1 for an odd
    // commandos score and 0 for an even one.
    const auto match = [](int map, const char* result, int commandos, int enemies, const char* kd) {
        return engine::Json{{"map", map},
                            {"seed", 1},
                            {"summary",
                             {{"result", result},
                              {"matchSeconds", 30},
                              {"barrelsSetOff", commandos % 2},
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
    // Map 2 has three matches: commandos kills are 6 + 1 + 4 = 11 and enemies kills 2 + 5 + 3 =
    // 10, each averaged over 3.
    EXPECT_EQ(two["matches"], 3);
    EXPECT_EQ(two["win"]["count"], 2);
    EXPECT_NEAR(two["win"]["rate"].get<double>(), 2.0 / 3, 1e-9);
    EXPECT_NEAR(two["win"]["low"].get<double>(), WilsonInterval(2, 3).Low, 1e-12);
    EXPECT_EQ(two["loss"]["count"], 1);
    EXPECT_NEAR(two["commandosKills"].get<double>(), 11.0 / 3, 1e-9);
    EXPECT_NEAR(two["enemiesKills"].get<double>(), 10.0 / 3, 1e-9);
    EXPECT_NEAR(two["kd"].get<double>(), 11.0 / 3, 1e-9);
    // No match supplies this value, so the aggregate has to be null; a zero would look like a
    // measurement.
    EXPECT_TRUE(two["sh"].is_null());
    // 21 kills in three half-minute matches, that is 1.5 minutes, give 14 a minute.
    EXPECT_NEAR(two["killsPerMinute"].get<double>(), 2.0 * 21 / 3, 1e-9);
    EXPECT_NEAR(two["barrelsSetOff"].get<double>(), 1.0 / 3, 1e-9);
    // The crashed match is counted under "failed" only. It stays out of the denominator too, so
    // the one draw is a rate of 1.0.
    EXPECT_EQ(maps["3"]["matches"], 1);
    EXPECT_EQ(maps["3"]["failed"], 1);
    EXPECT_EQ(maps["3"]["draw"]["rate"], 1.0);
}

// The sign is second sample minus first: 45 and 60 of 100 pool to 0.525, and 0.15 over a standard
// error of 0.0706 gives z = 2.124. Samples without spread would divide by zero, so equal ones must
// give 0 with p = 1, and constant but different ones infinity with p = 0.
TEST(BalanceCompare, TestsAgreeWithTheirReferenceValues) {
    // References: the closed form for z; for Welch's t an independent numerical integration of
    // Student's t density.
    const struct {
        TestResult result;
        double statistic, p;
    } cases[] = {{TwoProportionZTest(45, 100, 60, 100), 2.1239770, 0.0336721},
                 {TwoProportionZTest(100, 200, 96, 200), -0.4000800, 0.6890976},
                 {TwoProportionZTest(0, 10, 0, 20), 0.0, 1.0},
                 {WelchTTest({1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}), 1.8973666, 0.1075312},
                 {WelchTTest({10, 12, 9, 11, 13, 10, 12}, {14, 15, 13, 16, 15, 14}), 5.1104551, 0.0003562},
                 {WelchTTest({3, 3, 3}, {3, 3}), 0.0, 1.0},
                 {WelchTTest({3, 3, 3}, {4, 4}), INFINITY, 0.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.result.P.has_value()) << c.statistic;
        // Subtracting two infinities does not give a number, so this case is compared for equality
        // instead of nearness.
        if (std::isinf(c.statistic)) {
            EXPECT_EQ(c.result.Statistic, c.statistic);
        } else {
            EXPECT_NEAR(c.result.Statistic, c.statistic, 1e-6);
        }
        EXPECT_NEAR(*c.result.P, c.p, 1e-6) << c.statistic;
    }
    // One value has no variance and zero trials have no rate, so there is no p value at all, which
    // differs from p = 1.
    EXPECT_FALSE(WelchTTest({1}, {2, 3}).P.has_value());
    EXPECT_FALSE(TwoProportionZTest(0, 0, 1, 2).P.has_value());
}

// Makes a report from (commandos, enemies) scores, deriving each result from its score. Matches
// last 60 seconds, so kills per minute equal the kills of a match. One failed match is added at
// the end, which the comparison must leave out.
engine::Json Report(const std::vector<std::pair<int, int>>& scores, int map = 2) {
    engine::Json matches = engine::Json::array();
    for (const auto& [commandos, enemies] : scores) {
        const char* result = commandos > enemies ? "Win" : commandos < enemies ? "Lost" : "Draw";
        matches.push_back({{"map", map},
                           {"summary",
                            {{"result", result},
                             {"commandosKills", commandos},
                             {"enemiesKills", enemies},
                             {"matchSeconds", 60}}}});
    }
    matches.push_back({{"map", map}, {"failure", "exit 1"}});
    return {{"matches", matches}};
}

TEST(BalanceCompare, SidesAreSetApartMapByMapAndOtherMapsAreRefused) {
    std::vector<std::pair<int, int>> even, lopsided;
    // The even scores cycle through 10-11, 11-12 and 12-10, so only every third match is won: 13
    // of 40. The lopsided side scores 14 to 16 against 9 or 10 and wins all 40.
    for (int i = 0; i < 40; ++i) {
        even.push_back({10 + i % 3, 10 + (i + 1) % 3});
        lopsided.push_back({14 + i % 3, 9 + i % 2});
    }
    const engine::Json compared = CompareReports(Report(even), "a.json", Report(lopsided), "b.json");
    const engine::Json& map = compared["2"];
    EXPECT_EQ(map["matches"], (engine::Json{{"a", 40}, {"b", 40}}));
    // The difference is b minus a, here 1 - 13/40 = 0.675.
    EXPECT_NEAR(map["win"]["difference"].get<double>(), 1.0 - map["win"]["a"].get<double>(), 1e-12);
    EXPECT_TRUE(map["win"]["significant"]);
    EXPECT_EQ(map["win"]["test"], "two-proportion z");
    EXPECT_TRUE(map["commandosKills"]["significant"]);
    EXPECT_EQ(map["commandosKills"]["test"], "Welch t");
    // The even matches hold 879 kills in 40 minutes, or 21.975 a minute, just within the
    // tolerance.
    EXPECT_NEAR(map["killsPerMinute"]["a"].get<double>(), 21.0, 1.0);
    const engine::Json same = CompareReports(Report(even), "a.json", Report(even), "c.json");
    EXPECT_FALSE(same["2"]["win"]["significant"]);
    EXPECT_FALSE(same["2"]["commandosKills"]["significant"]);
    try {
        CompareReports(Report(even), "a.json", Report(even, 3), "d.json");
        ADD_FAILURE() << "other maps compared";
    } catch (const ToolError& error) {
        EXPECT_EQ(std::string(error.what()), "--compare d.json: plays the maps 3, but a.json plays 2");
    }
}

// A number is stored as a number, a comma list as an array and other text as a string. The
// expected messages are fragments searched for in the full error, so wording around them may
// change.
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
