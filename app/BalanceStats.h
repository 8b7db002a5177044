#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

// A rate with its 95% Wilson score interval, which stays inside [0, 1] and stays honest for few
// matches and for rates near 0 or 1.
struct RateInterval {
    double Rate = 0.0;
    double Low = 0.0;
    double High = 0.0;
};
RateInterval WilsonInterval(int successes, int trials);

// The number after "NAME-" in the match's analytics events ("MATCH 3 RESULT. KD-1.5"), or
// nothing when no event reports it.
std::optional<double> EventFigure(const engine::Json& events, const std::string& name);

// The figures of one played match's summary by name: commandosKills, enemiesKills,
// scoreDifference, playerKills, playerDeaths, kd, sh, matchSeconds, killsPerMinute (both sides)
// and barrelsSetOff. A figure the summary does not carry is left out.
std::map<std::string, double> MatchFigures(const engine::Json& summary);

// Per-map aggregates of the report's matches (each {"map", "seed", "summary"} or, for a match
// that failed, {"map", "seed", "failure"} without a summary): matches played and failed, the
// player's side's win, loss and draw rates with intervals, and the mean of every match figure.
// Keyed by the map's number as text.
engine::Json AggregateMatches(const engine::Json& matches);

// Played matches of a report by map, as in AggregateMatches.
std::map<int, std::vector<const engine::Json*>> MatchesByMap(const engine::Json& matches);
