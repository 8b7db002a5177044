#include "app/BalanceStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

constexpr double Z95 = 1.959963984540054;

struct Mean {
    double Sum = 0.0;
    int Count = 0;
    void Add(double value) {
        Sum += value;
        ++Count;
    }
    engine::Json Value() const { return Count == 0 ? engine::Json(nullptr) : engine::Json(Sum / Count); }
};

struct MapTally {
    int Played = 0;
    int Failed = 0;
    std::map<std::string, int> Results;
    Mean CommandosKills, EnemiesKills, PlayerKills, PlayerDeaths, Kd, Sh, Length, ScoreDifference;

    void Add(const engine::Json& match) {
        if (!match.contains("summary")) {
            ++Failed;
            return;
        }
        const engine::Json& summary = match["summary"];
        ++Played;
        ++Results[summary.value("result", std::string("none"))];
        const double commandos = summary.value("commandosKills", 0.0);
        const double enemies = summary.value("enemiesKills", 0.0);
        CommandosKills.Add(commandos);
        EnemiesKills.Add(enemies);
        ScoreDifference.Add(commandos - enemies);
        if (summary.contains("player")) {
            PlayerKills.Add(summary["player"].value("kills", 0.0));
            PlayerDeaths.Add(summary["player"].value("deaths", 0.0));
        }
        const engine::Json events = summary.value("events", engine::Json::array());
        if (const auto kd = EventFigure(events, "KD")) Kd.Add(*kd);
        if (const auto sh = EventFigure(events, "SH")) Sh.Add(*sh);
        if (match.contains("matchSeconds")) Length.Add(match["matchSeconds"].get<double>());
    }

    engine::Json Rate(const std::string& result) const {
        const auto found = Results.find(result);
        const RateInterval rate = WilsonInterval(found == Results.end() ? 0 : found->second, Played);
        return {{"count", found == Results.end() ? 0 : found->second},
                {"rate", rate.Rate},
                {"low", rate.Low},
                {"high", rate.High}};
    }

    engine::Json ToJson() const {
        return {{"matches", Played},
                {"failed", Failed},
                {"win", Rate("Win")},
                {"loss", Rate("Lost")},
                {"draw", Rate("Draw")},
                {"commandosKills", CommandosKills.Value()},
                {"enemiesKills", EnemiesKills.Value()},
                {"scoreDifference", ScoreDifference.Value()},
                {"playerKills", PlayerKills.Value()},
                {"playerDeaths", PlayerDeaths.Value()},
                {"kd", Kd.Value()},
                {"sh", Sh.Value()},
                {"matchSeconds", Length.Value()}};
    }
};

}  // namespace

RateInterval WilsonInterval(int successes, int trials) {
    if (trials <= 0) return {0.0, 0.0, 1.0};
    const double n = trials;
    const double p = successes / n;
    const double z2 = Z95 * Z95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // At 0 or 1 the bound meets the rate only up to rounding; it must not fall short of it.
    return {p, std::clamp(centre - half, 0.0, p), std::clamp(centre + half, p, 1.0)};
}

std::optional<double> EventFigure(const engine::Json& events, const std::string& name) {
    const std::string marker = " " + name + "-";
    for (const engine::Json& event : events) {
        if (!event.is_string()) continue;
        const std::string& text = event.get_ref<const std::string&>();
        const size_t at = text.find(marker);
        if (at == std::string::npos) continue;
        const char* start = text.c_str() + at + marker.size();
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        if (end != start) return value;
    }
    return std::nullopt;
}

engine::Json AggregateMatches(const engine::Json& matches) {
    std::map<int, MapTally> tallies;
    for (const engine::Json& match : matches) tallies[match.value("map", 0)].Add(match);
    engine::Json maps = engine::Json::object();
    for (const auto& [map, tally] : tallies) maps[std::to_string(map)] = tally.ToJson();
    return maps;
}
