#pragma once

#include <string>

#include "engine/core/Json.h"

// The report as one self-contained HTML page: the per-map table, the failed matches with the
// command lines that rerun them, and inline SVG plots of the score difference, the win rate per
// map and the player's KD.
std::string BalancePage(const engine::Json& report);
