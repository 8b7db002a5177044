/*
 * Runs the match clock and closes each match. StartTimer arms the clock, OnUpdate counts it down,
 * and a match ends either when the time runs out, with a result taken from the kill counts, or
 * early through StopMatch. Both ways clear _isTiming, send the result events, raise the match
 * number and save, in that order, so the events still carry the number of the match just played.
 */
#include "match/MatchMakingSystem.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "player/MobileInput.h"
#include "services/Analytics.h"

void MatchMakingSystem::OnInit() {
    if (MobileInput::Instance) {
        MobileInput::Instance->SetInputType();
    } else {
        engine::Log::Error(GetGameObject()->GetName() +
                           ": MatchMakingSystem finds no MobileInput; the input type stays as stored");
    }
}

// The game data must hold a balance record by now, as the match time is read from it.
void MatchMakingSystem::StartTimer() {
    _isTiming = true;
    _currentMatchTime = static_cast<float>(game->BalanceConfig->MatchTime);
    Analytics::SendDesignEvent(engine::Format("MATCH {0} START", player->MatchId));
}

void MatchMakingSystem::OnUpdate() {
    if (!_isTiming) return;
    // Tested before the subtraction, so the match ends one frame after the time reaches zero, and
    // the frame before that has already shown 00:00.
    if (_currentMatchTime <= 0.0f) {
        _currentMatchTime = 0.0f;
        // Cleared before the end is handled, so a StopMatch call made during the state change
        // finds nothing to stop.
        _isTiming = false;
        OnTimerRanOut();
        return;
    }
    _currentMatchTime -= engine::Time::DeltaTime();
    if (screen) screen->UpdateTimer(FormatTime(_currentMatchTime));
}

std::string MatchMakingSystem::FormatTime(float seconds) {
    // The last frame of a match can step below zero; the clock never shows a negative time.
    const float left = std::max(seconds, 0.0f);
    // Both parts round down: 125.7 seconds give 2 and 5, shown as 02:05, and 0.9 seconds already
    // read 00:00.
    const auto minutes = static_cast<int>(std::floor(left / 60.0f));
    const auto rest = static_cast<int>(std::floor(std::fmod(left, 60.0f)));
    return engine::Format(TIMER_FORMAT, minutes, rest);
}

void MatchMakingSystem::OnTimerRanOut() {
    Veltrum::GameStateID result = Veltrum::GameStateID::Lost;
    // Equal kills make a draw, including none on either side.
    if (game->CommandosKills == game->EnemiesKills) {
        result = Veltrum::GameStateID::Draw;
    } else if (game->CommandosKills > game->EnemiesKills) {
        result = Veltrum::GameStateID::Win;
    }
    Veltrum::Bootstrap::Instance()->ChangeGameState(result);
    FinishMatch();
    // Freezes scaled time and mutes the sound once the result is in. This class does not set
    // either back.
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetVolume(0.0f);
}

void MatchMakingSystem::StopMatch() {
    // Only a running match is reported as stopped: before its start, or once its timer has run
    // out and it has been reported and numbered, there is nothing to stop.
    if (!_isTiming) return;
    _isTiming = false;
    SendMatchResultEvents();
    Analytics::SendDesignEvent("MATCH RESULT. Stopped by exiting to menu.");
    RaiseMatchId();
    Veltrum::Bootstrap::Instance()->SaveGame();
}

void MatchMakingSystem::FinishMatch() {
    SendMatchResultEvents();
    RaiseMatchId();
    Veltrum::Bootstrap::Instance()->SaveGame();
}

void MatchMakingSystem::RaiseMatchId() {
    // A stored number at the top of its range stays there rather than overflowing.
    if (player->MatchId < std::numeric_limits<int32_t>::max()) ++player->MatchId;
}

void MatchMakingSystem::SendMatchResultEvents() const {
    // Only the first leaderboard entry is counted; an empty board reports 0 kills.
    const int kills = game->LeaderboardItems.empty() ? 0 : game->LeaderboardItems.front().Kills;
    const int respawns = game->RespawnsCount;
    // Whole-number division: 7 kills over 2 respawns report 3. Without respawns the kills are
    // reported undivided, which avoids dividing by zero.
    const int kd = respawns != 0 ? kills / respawns : kills;
    const int sh = game->ShootsCount != 0 ? game->HitsCount / game->ShootsCount : game->HitsCount;
    const int match = player->MatchId;
    Analytics::SendDesignEvent(engine::Format("MATCH {0} RESULT. Kills-{1}", match, kills));
    Analytics::SendDesignEvent(engine::Format("MATCH {0} RESULT. Respawns-{1}", match, respawns));
    Analytics::SendDesignEvent(
        engine::Format("MATCH {0} RESULT. Highest Streak-{1}", match, player->HighestStreak));
    Analytics::SendDesignEvent(engine::Format("MATCH {0} RESULT. Grenades-{1}", match, game->GrenadesCount));
    Analytics::SendDesignEvent(engine::Format("MATCH {0} RESULT. KD-{1}", match, kd));
    Analytics::SendDesignEvent(engine::Format("MATCH {0} RESULT. SH-{1}", match, sh));
}
