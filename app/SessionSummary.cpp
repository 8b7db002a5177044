/*
 * Builds a session's summary by polling the game state once a frame instead of being told of
 * changes. BeginFrame calls Observe, which acts when the state differs from the last one seen, and
 * entering a result state appends a MatchSummary. NewEvents moves analytics events past
 * _lastEventId into both the session's list and the current match's list. Finish observes once
 * more, so a match that ended in the last frame is still counted.
 */
#include "app/SessionSummary.h"

#include <algorithm>

#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAnalytics.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "kit/Constants.h"

namespace {

// The one list of keys behind both StoredKeys and StoredRecords; a key added here also enters the
// header of new recordings.
const char* const STORED_KEYS[] = {Veltrum::PlayerDataInstaller::saveKey, Tessivar::Constants::DATA_KEY};

bool IsResult(Veltrum::GameStateID state) {
    return state == Veltrum::GameStateID::Win || state == Veltrum::GameStateID::Lost ||
           state == Veltrum::GameStateID::Draw;
}

int PlayerKills(const Veltrum::GameData& game) {
    const auto player = std::find_if(game.LeaderboardItems.begin(), game.LeaderboardItems.end(),
                                     [](const auto& item) { return item.IsPlayer; });
    return player == game.LeaderboardItems.end() ? 0 : player->Kills;
}

}  // namespace

// Events already in the data folder belong to earlier sessions. With ids up to 7 on disk, the
// first event counted here is 8.
SessionSummary::SessionSummary() {
    for (const engine::AnalyticsEvent& event : engine::LocalAnalytics::ReadAll(engine::DataFolder::Path()))
        _lastEventId = std::max(_lastEventId, event.Id);
}

void SessionSummary::BeginFrame() {
    // Before the first frame there is nothing played to look at. The count rises before the frame
    // runs, so it includes the frame now beginning.
    if (_frames > 0) Observe();
    ++_frames;
}

engine::Json SessionSummary::Finish() {
    // Observe comes first because it may close a match, which takes the pending events into that
    // match. NewEvents then collects what is left for the session's list.
    Observe();
    NewEvents();
    return {{"frames", _frames}, {"matches", _matches}, {"events", _events}, {"records", StoredRecords()}};
}

void SessionSummary::Observe() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap || !bootstrap->GetGameData()) return;
    const Veltrum::GameStateID state = bootstrap->GetCurrentGamestateID();
    // A result state that lasts many frames adds its match once, because the state is handled only
    // on the frame it is first seen.
    if (state == _state) return;
    _state = state;
    // Game can be entered again after Died within one match, so the match number is taken only
    // while it is -1, the mark for no match under way.
    if (state == Veltrum::GameStateID::Died) ++_deaths;
    // The match number rises as the match ends, so it is taken as the match begins.
    if (state == Veltrum::GameStateID::Game && _matchNumber < 0)
        _matchNumber = bootstrap->GetPlayerData() ? bootstrap->GetPlayerData()->MatchId : 0;
    if (IsResult(state)) {
        // MatchSummary reads _deaths, so the count is cleared only afterwards. Game, Died, Game,
        // Win gives one death.
        _matches.push_back(MatchSummary(state));
        _deaths = 0;
    }
}

engine::Json SessionSummary::MatchSummary(Veltrum::GameStateID result) {
    // Relies on Observe having checked that the bootstrap and its game data exist.
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    // Pulls in the events sent up to the match's end before _matchEvents is copied below.
    NewEvents();
    engine::Json summary;
    summary["matchNumber"] = _matchNumber;
    _matchNumber = -1;
    summary["map"] = game.CurrentSceneId;
    summary["result"] = Veltrum::ToString(result);
    summary["commandosKills"] = game.CommandosKills;
    summary["enemiesKills"] = game.EnemiesKills;
    summary["player"] = {{"kills", PlayerKills(game)},     {"deaths", _deaths},
                         {"respawns", game.RespawnsCount}, {"shots", game.ShootsCount},
                         {"hits", game.HitsCount},         {"grenades", game.GrenadesCount}};
    summary["events"] = _matchEvents;
    // Events sent from here on, such as those between two matches, go into the next match's list.
    _matchEvents = engine::Json::array();
    summary["records"] = StoredRecords();
    return summary;
}

engine::Json SessionSummary::NewEvents() {
    for (const engine::AnalyticsEvent& event : engine::LocalAnalytics::ReadAll(engine::DataFolder::Path())) {
        // The whole log is read on each call and the last id tells old from new. An id lower than
        // one already taken is skipped, so the events are expected in rising order.
        if (event.Id <= _lastEventId) continue;
        _events.push_back(event.Name);
        _matchEvents.push_back(event.Name);
        _lastEventId = event.Id;
    }
    return _events;
}

std::span<const char* const> SessionSummary::StoredKeys() {
    return STORED_KEYS;
}

engine::Json SessionSummary::StoredRecords() {
    engine::KeyValueStorage& storage = Veltrum::SaveExtension::Storage();
    engine::Json records = engine::Json::object();
    for (const char* key : STORED_KEYS) {
        if (!storage.HasKey(key)) {
            records[key] = nullptr;
            continue;
        }
        const std::string text = storage.GetText(key);
        // Text that is not JSON is kept as a plain string, so an unreadable record still shows up
        // in the summary instead of throwing.
        records[key] = engine::Json::accept(text) ? engine::Json::parse(text) : engine::Json(text);
    }
    return records;
}
