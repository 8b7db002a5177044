#pragma once

#include <string_view>

namespace engine {

// Records what happens in the game as named design events. Sending never fails towards the game.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void SendDesignEvent(std::string_view name) = 0;
};

}  // namespace engine
