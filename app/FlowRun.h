#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchFlow.h"

struct FlowRunOptions {
    MatchFlow::Options Flow;
    uint64_t Seed = 1;
    // The autopilot plays the player of each map.
    bool Autopilot = true;
    std::filesystem::path DataDir;
    std::filesystem::path ContentDir = "content";
    // Where navigation meshes are kept between runs; empty keeps none.
    std::filesystem::path NavMeshCacheDir;
    // Records the session into this file when set; `Balance` are the overrides in force (--set form).
    std::filesystem::path Record;
    std::vector<std::string> Balance;
};

// Boots the game headless at build index 0 and plays the matches through the menu, printing one
// JSON line per match to `out`. Returns why a match could not be played, or nothing when every
// match was played.
std::optional<std::string> RunMatchFlow(const FlowRunOptions& options, std::ostream& out);
