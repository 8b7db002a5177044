#pragma once

#include "engine/core/Ref.h"
#include "framework/UIScreen.h"

namespace engine {
class Button;
class Registry;
class Text;
}  // namespace engine

// A match's result: both team scores and the player's own figures. Opening it stops the bots and
// reports the end of the match; its buttons go back to the menu or into a new match on the same
// map, each followed by an interstitial request.
class ResultUIScreen : public Veltrum::UIScreen {
public:
    void Start() override;
    void Open() override;

    void OnButtonMenuClick();
    void OnButtonRestartClick();

    engine::Button* MenuButton() const { return _menu.Get(); }
    engine::Button* PlayAgainButton() const { return _again.Get(); }

protected:
    ResultUIScreen() = default;

    // The analytics text of the end event; {0} is the match number.
    virtual const char* EndEventText() const = 0;

private:
    friend void RegisterGameUiComponents(engine::Registry& registry);

    static void ClickAndAdvert();

    engine::Ref<engine::Text> _commandosScore;
    engine::Ref<engine::Text> _enemyScore;
    engine::Ref<engine::Text> _killsText;
    engine::Ref<engine::Text> _respawnsText;
    engine::Ref<engine::Text> _highestStreakText;
    engine::Ref<engine::Button> _menu;
    // "_playAgain" on the Win and Draw screens, "_restart" on the Lose screen.
    engine::Ref<engine::Button> _again;
};

class WinUIScreen final : public ResultUIScreen {
protected:
    const char* EndEventText() const override { return "MATCH {0} END: Win"; }
};

class LoseUIScreen final : public ResultUIScreen {
protected:
    const char* EndEventText() const override { return "MATCH {0} END: Lose"; }
};

class DrawUIScreen final : public ResultUIScreen {
protected:
    const char* EndEventText() const override { return "MATCH {0} END: Draw"; }
};
