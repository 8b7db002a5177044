#pragma once

#include <string>

namespace engine {

// What the advert service reports with its events.
struct AdvertInfo {
    std::string AdUnit;
    std::string Network;
    std::string Placement;
};

struct AdvertError {
    int Code = 0;
    std::string Message;
};

struct AdvertReward {
    std::string Placement;
    std::string Name;
    int Amount = 0;
};

}  // namespace engine
