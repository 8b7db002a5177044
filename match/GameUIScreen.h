#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/UIScreen.h"

namespace engine {
class Registry;
class Text;
}  // namespace engine

// The match screen: the time left, with the leaderboard beside it.
class GameUIScreen : public Veltrum::UIScreen {
public:
    void UpdateTimer(const std::string& time);

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    engine::Ref<engine::Text> _timerText;
};
