#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "app/MatchFlow.h"

struct FlowRunOptions {
    MatchFlow::Options Flow;
    uint64_t Seed = 1;
    std::filesystem::path DataDir;
    std::filesystem::path ContentDir = "content";
};

// Boots the game headless at build index 0 and plays the matches through the menu, printing one
// JSON line per match to `out`. Returns 0 when every match was played; otherwise writes the reason
// to `problems` and returns 1.
int RunMatchFlow(const FlowRunOptions& options, std::ostream& out, std::ostream& problems);
