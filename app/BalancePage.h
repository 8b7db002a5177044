#pragma once

#include <string>

#include "engine/core/Json.h"

// The report as one self-contained HTML page: the per-map table, the failed matches with the
// command lines that rerun them, and inline SVG plots of the score difference, the win rate per
// map and the player's KD.
std::string BalancePage(const engine::Json& report);

// Two reports side by side (`comparison` from CompareReports): per map the figures of A and B,
// their difference and its significance, the win rates of both with their intervals, and the
// score-difference and KD distributions of each.
std::string ComparePage(const engine::Json& comparison, const engine::Json& a, const std::string& nameA,
                        const engine::Json& b, const std::string& nameB);
