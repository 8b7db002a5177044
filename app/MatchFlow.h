#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/LogCapture.h"

class FlowPlayer;

// Plays whole matches from the menu: presses the map's button, lets the match run to its result,
// reads what the match left behind (scores, the player's figures, the seconds it was played, the
// barrels set off, the analytics events it sent, the stored record, log lines), and presses the result
// screen's button for the next match.
class MatchFlow {
public:
    struct Options {
        // Build index of the map: 2, 3 or 4.
        int Map = 2;
        int Matches = 1;
        // Seconds a match lasts for this run only; the balance record's time without it.
        std::optional<int> MatchTime;
        // Between matches go back through the menu instead of playing again.
        bool ViaMenu = false;
    };
    // Moments worth a picture: "menu", "loading", "match", "result". A listener may step frames.
    using MomentListener = std::function<void(std::string_view moment)>;

    MatchFlow(FlowPlayer& player, const Options& options);

    // Calls `onMatch` with every match's summary. False when a match could not be played; Problem()
    // says why.
    bool Run(const std::function<void(const engine::Json&)>& onMatch, const MomentListener& onMoment = {});
    const std::string& Problem() const { return _problem; }

    static constexpr double MENU_WAIT = 10.0;
    static constexpr double START_WAIT = 15.0;
    // Seconds past the match time before a match that has not ended counts as hung.
    static constexpr double END_GRACE = 60.0;
    // Seconds the match picture waits at most for the view to show the fight.
    static constexpr double FIGHT_WAIT = 20.0;
    // Seconds a house advert is looked at before the flow closes it, as a player would; a window
    // leaves it up until it is closed.
    static constexpr double ADVERT_LOOK = 1.0;

private:
    bool Fail(std::string problem);
    bool WaitForMenu();
    bool PlayMatch(int number, const MomentListener& onMoment, engine::Json& summary);
    void OverrideMatchTime() const;
    engine::Json Summary(int number, int matchId);
    engine::Json EventsSinceLastMatch();
    static engine::Json StoredRecord();
    // Barrels of the map not yet set off.
    static int BarrelsStanding();
    double MatchSeconds() const;
    // Closes a house advert once it has been up ADVERT_LOOK seconds; whether one is up.
    bool CloseAdvert();

    FlowPlayer& _player;
    Options _options;
    engine::LogCapture _log;
    size_t _logSeen = 0;
    int64_t _lastEventId = 0;
    int _deaths = 0;
    std::optional<double> _advertSince;
    std::string _problem;
};
