/*
 * Compares two sets of match results map by map and tells which differences are statistically
 * significant. CompareReports first requires both reports to name the same maps, then hands each
 * map's matches to CompareMap, which tests the result rates with TwoProportionZTest and the
 * per-match figures with WelchTTest. Verdict turns each test result into the statistic, p and
 * significance fields of a JSON row. Differences are B minus A, so a positive one means B is
 * higher.
 */
#include "app/BalanceCompare.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/BalanceStats.h"
#include "app/ToolInputs.h"

namespace {

constexpr double SIGNIFICANCE = 0.05;

// Continued fraction of the regularized incomplete beta function (modified Lentz).
double BetaFraction(double a, double b, double x) {
    constexpr double TINY = 1e-300;
    constexpr double EPSILON = 1e-14;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    // A zero would make the next division infinite, so a tiny value stands in for it, here and in
    // the loop.
    if (std::abs(d) < TINY) d = TINY;
    d = 1.0 / d;
    double h = d;
    // Each m applies an even and an odd term of the fraction, and h gathers the product of the
    // correction factors. When 300 rounds do not converge, the value reached so far is returned
    // without a signal.
    for (int m = 1; m <= 300; ++m) {
        const double m2 = 2.0 * m;
        for (const double term : {m * (b - m) * x / ((a + m2 - 1.0) * (a + m2)),
                                  -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0))}) {
            d = 1.0 + term * d;
            if (std::abs(d) < TINY) d = TINY;
            c = 1.0 + term / c;
            if (std::abs(c) < TINY) c = TINY;
            d = 1.0 / d;
            h *= d * c;
        }
        if (std::abs(d * c - 1.0) < EPSILON) break;
    }
    return h;
}

double RegularizedBeta(double a, double b, double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    // Gamma overflows a double for arguments above about 171, so the factor is summed in
    // logarithms. The early returns above keep log(0) out of it.
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast only below the mean; above it use the symmetry.
    if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a;
    // Swapping a with b and x with 1 - x leaves the front factor unchanged, so both branches share
    // it. For a = 2, b = 0.5 the switch lies at 3 / 4.5 = 0.67: x = 0.4 goes direct, x = 0.9 comes
    // here.
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

struct Sample {
    double Mean = 0.0;
    double Variance = 0.0;
    size_t Count = 0;
};

Sample Describe(const std::vector<double>& values) {
    Sample sample;
    sample.Count = values.size();
    if (values.empty()) return sample;
    for (const double value : values) sample.Mean += value;
    sample.Mean /= values.size();
    for (const double value : values) sample.Variance += (value - sample.Mean) * (value - sample.Mean);
    // {1, 2, 3} gives 2 / 2 = 1. A single value keeps variance 0, which says nothing about spread,
    // so WelchTTest asks for two.
    if (values.size() > 1) sample.Variance /= values.size() - 1;
    return sample;
}

engine::Json Verdict(engine::Json row, const TestResult& test) {
    row["statistic"] = test.Statistic;
    // A test that could not run has no P: p becomes null and the row is not significant, while the
    // statistic stays 0.
    row["p"] = test.P ? engine::Json(*test.P) : engine::Json(nullptr);
    row["significant"] = test.P && *test.P < SIGNIFICANCE;
    return row;
}

std::set<std::string> Maps(const engine::Json& matches) {
    std::set<std::string> maps;
    // Failed matches count too, so a map whose matches all failed still belongs to the set.
    for (const engine::Json& match : matches) maps.insert(std::to_string(match.value("map", 0)));
    return maps;
}

std::string List(const std::set<std::string>& maps) {
    std::string list;
    for (const std::string& map : maps) list += (list.empty() ? "" : ",") + map;
    return list;
}

const char* const RESULTS[][2] = {{"win", "Win"}, {"loss", "Lost"}, {"draw", "Draw"}};
const char* const FIGURES[] = {
    "commandosKills", "enemiesKills",   "scoreDifference", "playerKills", "playerDeaths", "kd", "sh",
    "matchSeconds",   "killsPerMinute", "barrelsSetOff"};

engine::Json CompareMap(const std::vector<const engine::Json*>& a,
                        const std::vector<const engine::Json*>& b) {
    engine::Json rows = engine::Json::object();
    const auto count = [](const std::vector<const engine::Json*>& matches, const char* result) {
        int n = 0;
        for (const engine::Json* match : matches) n += (*match)["summary"].value("result", "") == result;
        return n;
    };
    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    rows["matches"] = {{"a", na}, {"b", nb}};
    for (const auto& [key, result] : RESULTS) {
        const int ca = count(a, result);
        const int cb = count(b, result);
        // A side without matches shows rate 0, but the test then sees 0 trials and gives no p.
        const double ra = na ? double(ca) / na : 0.0;
        const double rb = nb ? double(cb) / nb : 0.0;
        rows[key] = Verdict({{"a", ra}, {"b", rb}, {"difference", rb - ra}, {"test", "two-proportion z"}},
                            TwoProportionZTest(ca, na, cb, nb));
    }
    for (const char* figure : FIGURES) {
        std::vector<double> values[2];
        for (int side = 0; side < 2; ++side) {
            for (const engine::Json* match : side == 0 ? a : b) {
                const auto figures = MatchFigures((*match)["summary"]);
                if (const auto found = figures.find(figure); found != figures.end())
                    values[side].push_back(found->second);
            }
        }
        // A figure reported on neither side gets no row. One reported on a single side gets a row
        // with null for the other mean, the difference and p.
        if (values[0].empty() && values[1].empty()) continue;
        const Sample sa = Describe(values[0]);
        const Sample sb = Describe(values[1]);
        const auto mean = [](const Sample& s) {
            return s.Count ? engine::Json(s.Mean) : engine::Json(nullptr);
        };
        engine::Json row = {{"a", mean(sa)}, {"b", mean(sb)}, {"test", "Welch t"}};
        row["difference"] = sa.Count && sb.Count ? engine::Json(sb.Mean - sa.Mean) : engine::Json(nullptr);
        rows[figure] = Verdict(row, WelchTTest(values[0], values[1]));
    }
    return rows;
}

}  // namespace

TestResult TwoProportionZTest(int successesA, int trialsA, int successesB, int trialsB) {
    if (trialsA <= 0 || trialsB <= 0) return {};
    const double pa = double(successesA) / trialsA;
    const double pb = double(successesB) / trialsB;
    const double pooled = double(successesA + successesB) / (trialsA + trialsB);
    const double se = std::sqrt(pooled * (1.0 - pooled) * (1.0 / trialsA + 1.0 / trialsB));
    // Both all or both none: nothing tells the two apart.
    if (se == 0.0) return {0.0, 1.0};
    const double z = (pb - pa) / se;
    // 3 of 10 against 7 of 10: pooled 0.5, se 0.224, z 1.79, p 0.074, so not significant at 0.05.
    return {z, std::erfc(std::abs(z) / std::sqrt(2.0))};
}

TestResult WelchTTest(const std::vector<double>& a, const std::vector<double>& b) {
    const Sample sa = Describe(a);
    const Sample sb = Describe(b);
    if (sa.Count < 2 || sb.Count < 2) return {};
    const double va = sa.Variance / sa.Count;
    const double vb = sb.Variance / sb.Count;
    const double difference = sb.Mean - sa.Mean;
    if (va + vb == 0.0) {
        // Every match gave the same figure on each side: equal means do not differ, others surely do.
        if (difference == 0.0) return {0.0, 1.0};
        return {std::copysign(std::numeric_limits<double>::infinity(), difference), 0.0};
    }
    const double t = difference / std::sqrt(va + vb);
    // Welch-Satterthwaite degrees of freedom. {1, 2, 3} against {3, 4, 5}: va = vb = 1/3, t =
    // 2.45, df = 4, p about 0.07.
    const double df = (va + vb) * (va + vb) / (va * va / (sa.Count - 1) + vb * vb / (sb.Count - 1));
    // At t = 0 the last argument is 1 and so is p; it falls towards 0 as t grows in either
    // direction, which makes the test two-sided.
    return {t, RegularizedBeta(df / 2.0, 0.5, df / (df + t * t))};
}

engine::Json CompareReports(const engine::Json& a, const std::string& nameA, const engine::Json& b,
                            const std::string& nameB) {
    const std::set<std::string> mapsA = Maps(a["matches"]);
    const std::set<std::string> mapsB = Maps(b["matches"]);
    if (mapsA != mapsB)
        throw ToolError("--compare " + nameB + ": plays the maps " + List(mapsB) + ", but " + nameA +
                        " plays " + List(mapsA));
    const auto byMapA = MatchesByMap(a["matches"]);
    const auto byMapB = MatchesByMap(b["matches"]);
    engine::Json maps = engine::Json::object();
    for (const std::string& map : mapsA) {
        const int number = std::stoi(map);
        const auto find = [number](const std::map<int, std::vector<const engine::Json*>>& byMap) {
            const auto found = byMap.find(number);
            return found == byMap.end() ? std::vector<const engine::Json*>{} : found->second;
        };
        maps[map] = CompareMap(find(byMapA), find(byMapB));
    }
    return maps;
}
