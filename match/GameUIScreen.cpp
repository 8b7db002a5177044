/*
 * Writes the given time into the timer label, if one is set.
 */
#include "match/GameUIScreen.h"

#include "engine/ui/Text.h"

void GameUIScreen::UpdateTimer(const std::string& time) {
    if (_timerText) _timerText->Value = time;
}
