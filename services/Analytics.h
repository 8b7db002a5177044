#pragma once

#include <string_view>

#include "engine/platform/IAnalyticsService.h"

// The analytics service the game reports its matches to: the local event store in the data
// folder, one for the whole run.
class Analytics {
public:
    static engine::IAnalyticsService& Service();
    static void SendDesignEvent(std::string_view name) { Service().SendDesignEvent(name); }
};
