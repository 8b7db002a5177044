#pragma once

#include "engine/core/Ref.h"
#include "framework/UIScreen.h"

namespace engine {
class Text;
}

namespace Source::Scripts::UI {

// The screen of the Died state: counts "3", "2", "1", one second each.
class DiedUIScreen : public Veltrum::UIScreen {
public:
    static constexpr int COUNTDOWN_SECONDS = 3;

    DiedUIScreen() { getScreenFromChild = true; }

    void Open() override;

    engine::Ref<engine::Text> _secondsText;

private:
    engine::Routine Countdown();
};

}  // namespace Source::Scripts::UI
