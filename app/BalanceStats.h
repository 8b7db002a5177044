#pragma once

#include <optional>
#include <string>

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

// Per-map aggregates of the report's matches (each {"map", "seed", "summary"} or, for a match
// that failed, {"map", "seed", "failure"} without a summary): matches played and failed, the
// player's side's win, loss and draw rates with intervals, mean kills per side, the player's
// mean kills, deaths, KD and SH, and the mean match length. Keyed by the map's number as text.
engine::Json AggregateMatches(const engine::Json& matches);
