/*
 * Reduces the matches of a report to per-map figures. AggregateMatches hands each match to the
 * MapTally of its map, which counts results and feeds the numbers MatchFigures extracts into
 * running means; ToJson then turns counts into rates through WilsonInterval. MatchesByMap groups
 * the same played matches without reducing them, for callers that need the single matches.
 */
#include "app/BalanceStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The figures a map's row shows. A name that MatchFigures fills in but that is missing here is
// averaged and never written out.
const char* const FIGURES[] = {
    "commandosKills", "enemiesKills",   "scoreDifference", "playerKills", "playerDeaths", "kd", "sh",
    "matchSeconds",   "killsPerMinute", "barrelsSetOff"};

struct MapTally {
    int Played = 0;
    int Failed = 0;
    std::map<std::string, int> Results;
    std::map<std::string, Mean> Means;

    void Add(const engine::Json& match) {
        if (!match.contains("summary")) {
            // A failed match leaves Played alone, so it does not enter the denominator of the
            // rates.
            ++Failed;
            return;
        }
        const engine::Json& summary = match["summary"];
        ++Played;
        // A match without a result is tallied as "none". It still counts as played, so the win,
        // loss and draw rates can add up to less than 1.
        ++Results[summary.value("result", std::string("none"))];
        // Each figure has its own count, so a match that lacks one does not pull its mean down: kd
        // of 1.0 and 2.0 over three matches, one without kd, averages 1.5.
        for (const auto& [name, value] : MatchFigures(summary)) Means[name].Add(value);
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
        engine::Json row = {{"matches", Played},
                            {"failed", Failed},
                            {"win", Rate("Win")},
                            {"loss", Rate("Lost")},
                            {"draw", Rate("Draw")}};
        for (const char* name : FIGURES) {
            const auto found = Means.find(name);
            row[name] = found == Means.end() ? engine::Json(nullptr) : found->second.Value();
        }
        return row;
    }
};

}  // namespace

RateInterval WilsonInterval(int successes, int trials) {
    // Without trials nothing is known, so the interval is the whole range; this also keeps the
    // divisions below away from zero.
    if (trials <= 0) return {0.0, 0.0, 1.0};
    const double n = trials;
    const double p = successes / n;
    const double z2 = Z95 * Z95;
    // The centre is pulled from p towards one half, more strongly the fewer the trials. For 5 of
    // 10, p and centre are both 0.5 and half is about 0.263, giving roughly 0.237 to 0.763.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // At 0 or 1 the bound meets the rate only up to rounding; it must not fall short of it.
    return {p, std::clamp(centre - half, 0.0, p), std::clamp(centre + half, p, 1.0)};
}

std::optional<double> EventFigure(const engine::Json& events, const std::string& name) {
    // The leading space and the dash keep a name from matching inside a longer word; a name at the
    // very start of an event is not found.
    const std::string marker = " " + name + "-";
    for (const engine::Json& event : events) {
        if (!event.is_string()) continue;
        const std::string& text = event.get_ref<const std::string&>();
        const size_t at = text.find(marker);
        if (at == std::string::npos) continue;
        const char* start = text.c_str() + at + marker.size();
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        // When no digits follow the marker, strtod leaves end at start and the search moves on to
        // the next event.
        if (end != start) return value;
    }
    return std::nullopt;
}

std::map<std::string, double> MatchFigures(const engine::Json& summary) {
    std::map<std::string, double> figures;
    const auto number = [&summary](const char* name) -> std::optional<double> {
        const auto found = summary.find(name);
        if (found == summary.end() || !found->is_number()) return std::nullopt;
        return found->get<double>();
    };
    // A missing kill count reads as 0, so both counts and their difference are entered for every
    // summary.
    const double commandos = number("commandosKills").value_or(0.0);
    const double enemies = number("enemiesKills").value_or(0.0);
    figures["commandosKills"] = commandos;
    figures["enemiesKills"] = enemies;
    figures["scoreDifference"] = commandos - enemies;
    if (summary.contains("player")) {
        figures["playerKills"] = summary["player"].value("kills", 0.0);
        figures["playerDeaths"] = summary["player"].value("deaths", 0.0);
    }
    const engine::Json events = summary.value("events", engine::Json::array());
    if (const auto kd = EventFigure(events, "KD")) figures["kd"] = *kd;
    if (const auto sh = EventFigure(events, "SH")) figures["sh"] = *sh;
    // A missing, zero or negative duration leaves out both figures and avoids the division. With
    // 30 and 20 kills in 600 seconds the rate is 50 * 60 / 600 = 5 per minute.
    if (const auto seconds = number("matchSeconds"); seconds && *seconds > 0) {
        figures["matchSeconds"] = *seconds;
        figures["killsPerMinute"] = (commandos + enemies) * 60.0 / *seconds;
    }
    if (const auto barrels = number("barrelsSetOff")) figures["barrelsSetOff"] = *barrels;
    return figures;
}

engine::Json AggregateMatches(const engine::Json& matches) {
    std::map<int, MapTally> tallies;
    for (const engine::Json& match : matches) tallies[match.value("map", 0)].Add(match);
    engine::Json maps = engine::Json::object();
    for (const auto& [map, tally] : tallies) maps[std::to_string(map)] = tally.ToJson();
    return maps;
}

// The pointers lead into `matches`, which must outlive the result and stay unchanged. A map whose
// matches all failed has no entry here, though AggregateMatches still gives it a row.
std::map<int, std::vector<const engine::Json*>> MatchesByMap(const engine::Json& matches) {
    std::map<int, std::vector<const engine::Json*>> byMap;
    for (const engine::Json& match : matches) {
        if (match.contains("summary")) byMap[match.value("map", 0)].push_back(&match);
    }
    return byMap;
}
