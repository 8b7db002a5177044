/*
 * After the base class opens the screen, a coroutine writes 3, 2 and 1 into the text, waiting one
 * second after each.
 */
#include "player/DiedUIScreen.h"

#include <string>

#include "engine/ui/Text.h"

namespace Source::Scripts::UI {

void DiedUIScreen::Open() {
    UIScreen::Open();
    StartCoroutine(Countdown());
}

engine::Routine DiedUIScreen::Countdown() {
    for (int second = COUNTDOWN_SECONDS; second > 0; --second) {
        if (_secondsText) _secondsText->Value = std::to_string(second);
        co_await engine::WaitForSeconds{1.0f};
    }
}

}  // namespace Source::Scripts::UI
