/*
 * Plays matches by stepping frames until a wanted state shows and pressing the game's own buttons,
 * and hands out one JSON summary per match. Run waits for the menu, notes which analytics events
 * already exist, sets the match time, then repeats PlayMatch and a press on the result screen.
 * PlayMatch takes its starting figures when play begins and compares them at the result. Summary
 * moves the marks for events and log lines forward, so it must be called once per match. A failed
 * step stores its reason through Fail and ends the run.
 */
#include "app/MatchFlow.h"

#include <algorithm>
#include <memory>

#include "app/FightView.h"
#include "app/FlowPlayer.h"
#include "combat/ExplosiveBarrelScript.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/platform/LocalAnalytics.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "match/MenuUIScreen.h"
#include "ui/ResultUIScreen.h"

namespace {

Veltrum::Bootstrap& Framework() {
    return *Veltrum::Bootstrap::Instance();
}

// A match that did not reach a result, for example one still in the Game state when its wait ran
// out, reads "none".
const char* StateName(Veltrum::GameStateID state) {
    switch (state) {
        case Veltrum::GameStateID::Win:
            return "Win";
        case Veltrum::GameStateID::Lost:
            return "Lost";
        case Veltrum::GameStateID::Draw:
            return "Draw";
        default:
            return "none";
    }
}

}  // namespace

MatchFlow::MatchFlow(FlowPlayer& player, const Options& options) : _player(player), _options(options) {}

// Returns false so that a caller can store the reason and leave in one statement.
bool MatchFlow::Fail(std::string problem) {
    _problem = std::move(problem);
    return false;
}

bool MatchFlow::Run(const std::function<void(const engine::Json&)>& onMatch, const MomentListener& onMoment) {
    if (!WaitForMenu()) return false;
    // Starts the mark at the highest id already stored, so events of earlier runs are not credited
    // to the first match.
    _lastEventId = 0;
    for (const engine::AnalyticsEvent& event : engine::LocalAnalytics::ReadAll(engine::DataFolder::Path()))
        _lastEventId = std::max(_lastEventId, event.Id);
    if (onMoment) onMoment("menu");
    OverrideMatchTime();
    // Each entry into the Died state counts as one death of the player; PlayMatch sets the count
    // back to zero.
    Framework().StateEnterEvent.AddListener([this](Veltrum::GameStateID id) {
        if (id == Veltrum::GameStateID::Died) ++_deaths;
    });
    bool fromMenu = true;
    for (int number = 1; number <= _options.Matches; ++number) {
        // The map button is pressed only when the menu is open; after a play-again press the next
        // match is already on its way.
        if (fromMenu) {
            engine::Button* button = FlowPlayer::Menu()->MapButton(_options.Map);
            if (!button || !_player.Click(*button))
                return Fail("the menu's button for the map " + std::to_string(_options.Map) +
                            " took no press");
        }
        engine::Json summary;
        const bool played = PlayMatch(number, onMoment, summary);
        // The summary goes out before the outcome is tested, so a match that failed is still
        // reported.
        onMatch(summary);
        if (!played) return false;
        ResultUIScreen* result = FlowPlayer::OpenResult();
        // The last match leaves through the menu whatever ViaMenu says. Three matches without it
        // press play again, play again, menu.
        fromMenu = _options.ViaMenu || number == _options.Matches;
        engine::Button* next = fromMenu ? result->MenuButton() : result->PlayAgainButton();
        if (!next || !_player.Click(*next)) return Fail("the result screen's button took no press");
        if (fromMenu && !WaitForMenu()) return false;
    }
    return true;
}

bool MatchFlow::WaitForMenu() {
    if (_player.StepUntil(&FlowPlayer::MenuReady, MENU_WAIT)) return true;
    return Fail("the menu's map chooser did not open");
}

void MatchFlow::OverrideMatchTime() const {
    if (!_options.MatchTime) return;
    Veltrum::GameData& game = *Framework().GetGameData();
    // Changes a copy and swaps the pointer, so whoever else holds the old record keeps its match
    // time.
    auto balance = std::make_shared<Veltrum::GameBalance>(*game.BalanceConfig);
    balance->MatchTime = *_options.MatchTime;
    game.BalanceConfig = balance;
}

// Gives 0 without a balance record, which leaves PlayMatch only END_GRACE to wait for the result.
double MatchFlow::MatchSeconds() const {
    const Veltrum::GameBalance* balance = Framework().GetGameData()->BalanceConfig.get();
    return balance ? balance->MatchTime : 0.0;
}

bool MatchFlow::PlayMatch(int number, const MomentListener& onMoment, engine::Json& summary) {
    _deaths = 0;
    // Running out of time here is no failure; the START_WAIT below decides whether the match
    // began.
    if (onMoment) {
        // Part of the way through the loading bar.
        _player.StepUntil([] { return FlowPlayer::State() == Veltrum::GameStateID::Game; }, 1.4);
        onMoment("loading");
    }
    // The menu being ready also ends the wait, so the state is tested again below to tell a
    // started match from a return to the menu.
    const bool started = _player.StepUntil(
        [] { return FlowPlayer::State() == Veltrum::GameStateID::Game || FlowPlayer::MenuReady(); },
        START_WAIT);
    const int matchId = Framework().GetPlayerData()->MatchId;
    if (!started || FlowPlayer::State() != Veltrum::GameStateID::Game) {
        // This summary lacks matchSeconds and barrelsSetOff, which are added only once play has
        // begun.
        summary = Summary(number, matchId);
        return Fail("the match on the map " + std::to_string(_options.Map) + " did not begin");
    }
    const double length = MatchSeconds();
    const double begun = _player.SecondsStepped();
    const int barrels = BarrelsStanding();
    if (onMoment) {
        // Into the match, then on until the view shows the fight rather than a wall, while the
        // match has time left.
        const double settle = std::min(5.0, length / 2);
        // The condition never holds, so this steps the whole settle time while adverts are timed
        // and closed.
        _player.StepUntil(
            [this] {
                CloseAdvert();
                return false;
            },
            settle);
        // Keeps about two seconds of the match in hand. A length of 60 settles for 5 and waits up
        // to 20; a length of 6 settles for 3 and waits up to 1; a length of 4 does not wait.
        _player.StepUntil([this] { return !CloseAdvert() && FightView::InView(); },
                          std::max(0.0, std::min(FIGHT_WAIT, length - settle - 2.0)));
        onMoment("match");
    }
    // With a listener, an advert is closed first and holds back the end; without one, adverts are
    // left alone. A 60-second match gets a limit of 120 seconds here.
    const bool ended = _player.StepUntil(
        [this, &onMoment] { return !(onMoment && CloseAdvert()) && FlowPlayer::InResult(); },
        length + END_GRACE);
    summary = Summary(number, matchId);
    // Game seconds from the first frame of play to the result, as the simulation stepped them.
    summary["matchSeconds"] = _player.SecondsStepped() - begun;
    // A barrel that is no longer found counts as set off too: 8 standing before and 5 after give
    // 3.
    summary["barrelsSetOff"] = barrels - BarrelsStanding();
    if (!ended) return Fail("the match on the map " + std::to_string(_options.Map) + " did not end");
    if (onMoment) {
        // Lets an advert over the result go before the picture; if it is still up after this wait,
        // the match counts as played all the same.
        _player.StepUntil([this] { return !CloseAdvert(); }, ADVERT_LOOK * 2.0);
        onMoment("result");
    }
    return true;
}

// Still returns true on the call that closes the advert, so callers see a clear view on the next
// call at the earliest. An advert first seen at 12.0 is closed by the first call at 13.0 or later.
bool MatchFlow::CloseAdvert() {
    auto* adverts = engine::Engine::Current().GetModule<engine::LocalAdvertService>();
    if (!adverts || !adverts->HouseAdvertShowing()) {
        _advertSince.reset();
        return false;
    }
    const double now = _player.SecondsStepped();
    if (!_advertSince) _advertSince = now;
    if (now - *_advertSince >= ADVERT_LOOK) {
        adverts->Close();
        _advertSince.reset();
    }
    return true;
}

engine::Json MatchFlow::Summary(int number, int matchId) {
    const Veltrum::GameData& game = *Framework().GetGameData();
    engine::Json summary;
    summary["match"] = number;
    summary["matchNumber"] = matchId;
    summary["map"] = _options.Map;
    summary["result"] = StateName(FlowPlayer::State());
    summary["commandosKills"] = game.CommandosKills;
    summary["enemiesKills"] = game.EnemiesKills;
    summary["player"] = {{"kills", game.LeaderboardItems.empty() ? 0 : game.LeaderboardItems.front().Kills},
                         {"deaths", _deaths},
                         {"respawns", game.RespawnsCount},
                         {"shots", game.ShootsCount},
                         {"hits", game.HitsCount},
                         {"grenades", game.GrenadesCount}};
    summary["events"] = EventsSinceLastMatch();
    summary["record"] = StoredRecord();
    engine::Json warnings = engine::Json::array();
    engine::Json errors = engine::Json::array();
    // Takes up where the previous summary stopped, so lines logged between two matches go to the
    // later one. Levels other than warning and error are left out.
    for (size_t i = _logSeen; i < _log.Entries().size(); ++i) {
        const engine::LogCapture::Entry& entry = _log.Entries()[i];
        if (entry.Level == engine::LogLevel::Warning) warnings.push_back(entry.Message);
        if (entry.Level == engine::LogLevel::Error) errors.push_back(entry.Message);
    }
    _logSeen = _log.Entries().size();
    summary["warnings"] = warnings;
    summary["errors"] = errors;
    return summary;
}

engine::Json MatchFlow::EventsSinceLastMatch() {
    engine::Json names = engine::Json::array();
    for (const engine::AnalyticsEvent& event : engine::LocalAnalytics::ReadAll(engine::DataFolder::Path())) {
        // Relies on ids coming in ascending order, since the mark moves with each event. With the
        // mark at 5, ids 4 to 7 give the names of 6 and 7 and leave it at 7.
        if (event.Id <= _lastEventId) continue;
        names.push_back(event.Name);
        _lastEventId = event.Id;
    }
    return names;
}

int MatchFlow::BarrelsStanding() {
    int standing = 0;
    // A barrel whose routine has started no longer stands, even if explode is not yet set.
    for (const ExplosiveBarrelScript* barrel :
         engine::Engine::Current().FindObjectsOfType<ExplosiveBarrelScript>())
        standing += barrel->explode || barrel->routineStarted ? 0 : 1;
    return standing;
}

engine::Json MatchFlow::StoredRecord() {
    engine::KeyValueStorage& storage = Veltrum::SaveExtension::Storage();
    const std::string key = Veltrum::PlayerDataInstaller::saveKey;
    // With nothing stored under the key, the summary's record is null.
    if (!storage.HasKey(key)) return nullptr;
    return engine::Json::parse(storage.GetText(key));
}
