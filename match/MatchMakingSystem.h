#pragma once

#include <string>

#include "framework/GameSystemWithScreen.h"
#include "match/GameUIScreen.h"

namespace engine {
class Registry;
}

// Counts the match time down on the match screen, ends the match in Win, Lost or Draw when it
// runs out, and reports every match to analytics under its match number.
class MatchMakingSystem : public Veltrum::GameSystemWithScreen<GameUIScreen> {
public:
    static constexpr const char* TIMER_FORMAT = "{0:00}:{1:00}";

    void OnInit() override;
    void OnUpdate() override;

    // Starts the countdown from the balance record's match time and reports the start.
    void StartTimer();
    // The player left the match for the menu: reports it as stopped and saves.
    void StopMatch();

    bool IsTiming() const { return _isTiming; }
    float CurrentMatchTime() const { return _currentMatchTime; }
    // The timer label for `seconds` left; a time below zero reads as 00:00.
    static std::string FormatTime(float seconds);

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    void OnTimerRanOut();
    void SendMatchResultEvents() const;
    void FinishMatch();
    void RaiseMatchId();

    float _currentMatchTime = 0.0f;
    bool _isTiming = false;
};
