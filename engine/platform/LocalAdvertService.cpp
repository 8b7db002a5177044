/*
 * Simulates an advert network with timers and random draws. Load and show calls change the stock
 * and showing state, then queue their events through After; BeginFrame advances the clock and runs
 * what is due, so listeners hear results in a later frame and not inside their own call.
 * Initialize has to complete before anything loads. After that the service keeps itself supplied
 * with rewarded videos, while each interstitial must be requested with LoadInterstitial. Draws,
 * closes and clicks are reported to the outcome listener, and PlayOutcomes feeds such a list back
 * in their place.
 */
#include "engine/platform/LocalAdvertService.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr const char* NETWORK = "house";
constexpr int NO_FILL = 509;
constexpr int NOT_READY = 510;
constexpr int SHOW_ERROR = 520;

float Read(const Json& json, const char* name, float fallback) {
    return json.contains(name) ? json[name].get<float>() : fallback;
}

}  // namespace

LocalAdvertSettings LocalAdvertSettings::FromJson(const Json& json) {
    LocalAdvertSettings s;
    s.FillRate = Read(json, "fillRate", s.FillRate);
    s.InitializationLatency = Read(json, "initializationLatency", s.InitializationLatency);
    s.LoadLatency = Read(json, "loadLatency", s.LoadLatency);
    s.ShowFailureRate = Read(json, "showFailureRate", s.ShowFailureRate);
    s.InterstitialLength = Read(json, "interstitialLength", s.InterstitialLength);
    s.RewardedLength = Read(json, "rewardedLength", s.RewardedLength);
    s.RewardedRetryDelay = Read(json, "rewardedRetryDelay", s.RewardedRetryDelay);
    if (json.contains("autoClose")) s.AutoClose = json["autoClose"].get<bool>();
    if (json.contains("seed")) s.Seed = json["seed"].get<uint64_t>();
    return s;
}

LocalAdvertService::LocalAdvertService(LocalAdvertSettings settings)
    : _settings(settings), _random(settings.Seed) {}

// The placement is read when the event is raised, not when it was scheduled, and both kinds of
// advert share the one set by the latest accepted show.
const AdvertInfo& LocalAdvertService::Info(AdvertInfo& kept, const char* unit) {
    kept.AdUnit = unit;
    kept.Network = NETWORK;
    kept.Placement = _placement;
    return kept;
}

// At clock 10.0 a delay of 0.5 is due at 10.5. A zero or negative delay is due at the current
// clock, which means the next BeginFrame. The rising order number keeps timers with equal due
// times in the order they were queued.
void LocalAdvertService::After(double seconds, std::function<void()> action) {
    _timers.push_back({_clock + std::max(seconds, 0.0), ++_timerOrder, std::move(action)});
}

// A listener's exception stops here, so the steps after the event, such as LoadRewarded, still
// run.
void LocalAdvertService::Raise(const char* event, const std::function<void()>& raise) {
    try {
        raise();
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception in advert event ") + event + ": " + error.what());
    }
}

// True means the chance came up, so for ShowFailureRate a Filled outcome stands for a failed show.
// A chance of 0 takes no number from _random and leaves its sequence unchanged. Played draws carry
// no hint of which request they belong to; they fit only if requests come in the recorded order.
bool LocalAdvertService::Draw(float chance) {
    bool drawn = false;
    if (_playing && _nextDraw < _playedDraws.size()) {
        drawn = _playedDraws[_nextDraw++].OutcomeKind == AdvertOutcome::Kind::Filled;
    } else {
        drawn = chance > 0.0f && _random.Value() <= chance;
    }
    Tell(drawn ? AdvertOutcome::Kind::Filled : AdvertOutcome::Kind::NotFilled);
    return drawn;
}

void LocalAdvertService::Tell(AdvertOutcome::Kind kind) {
    if (_outcomeListener) _outcomeListener({kind, _frames});
}

void LocalAdvertService::PlayOutcomes(std::vector<AdvertOutcome> outcomes) {
    _playing = true;
    _playedDraws.clear();
    _playedActions.clear();
    _nextDraw = _nextAction = 0;
    for (const AdvertOutcome& outcome : outcomes) {
        // Filled, Clicked, NotFilled becomes the draws Filled, NotFilled and the action Clicked:
        // draws are matched by order alone, actions by frame.
        const bool draw = outcome.OutcomeKind == AdvertOutcome::Kind::Filled ||
                          outcome.OutcomeKind == AdvertOutcome::Kind::NotFilled;
        (draw ? _playedDraws : _playedActions).push_back(outcome);
    }
}

// A recorded close or click came after the frame it names had begun, so it is played before
// the next frame's clock moves, exactly where the player's call had left its timer.
void LocalAdvertService::PlayDueActions() {
    // An action recorded with frame 3 happened after the third BeginFrame, so it is played at the
    // start of the fourth, while _frames is still 3. The list must be in frame order, as a later
    // action at its head holds back the rest.
    while (_nextAction < _playedActions.size() && _playedActions[_nextAction].Frame <= _frames) {
        const AdvertOutcome& action = _playedActions[_nextAction++];
        if (action.OutcomeKind == AdvertOutcome::Kind::Closed) {
            CloseShowing();
        } else {
            ClickShowing();
        }
    }
}

void LocalAdvertService::BeginFrame() {
    if (_playing) PlayDueActions();
    ++_frames;
    _clock += Time::UnscaledDeltaTime();
    // Work scheduled while these run waits for a later frame, so one call never loops in a frame.
    // By hand and with a plain sort (every order is its own, so no two timers tie): the stable
    // algorithms take a buffer from the heap each frame a timer waits.
    size_t kept = 0;
    // Due timers move to _due and the others close up to the front. With the clock at 2.0 and due
    // times 1.0, 3.0, 2.0, the 3.0 moves to slot 0, kept ends at 1 and the erase drops the
    // remaining slots.
    for (size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i].Due > _clock) {
            if (kept != i) _timers[kept] = std::move(_timers[i]);
            ++kept;
        } else {
            _due.push_back(std::move(_timers[i]));
        }
    }
    _timers.erase(_timers.begin() + static_cast<std::ptrdiff_t>(kept), _timers.end());
    std::sort(_due.begin(), _due.end(), [](const Timer& a, const Timer& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
    });
    // Actions may call After freely: it appends to _timers, not to the list being walked here.
    for (Timer& timer : _due) timer.Action();
    _due.clear();
}

void LocalAdvertService::Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) {
    if (appKey.empty()) {
        Log::Error("Advert service: no application key is configured; adverts stay off");
        return;
    }
    if (_initializing || _initialized) return;
    _initializing = true;
    Log::Info("Advert service: starting with " + std::to_string(adUnits.size()) + " ad unit(s)");
    After(_settings.InitializationLatency, [this] {
        _initializing = false;
        _initialized = true;
        Raise("InitializationCompleted", [this] { InitializationCompleted.Raise(); });
        LoadRewarded();
    });
}

// An advert of either kind on screen makes this false, though the loaded interstitial stays in
// stock.
bool LocalAdvertService::IsInterstitialReady() const {
    return _interstitial == Stock::Ready && _showing == Showing::None;
}

void LocalAdvertService::LoadInterstitial() {
    if (!_initialized) {
        After(0.0, [this] {
            Raise("InterstitialLoadFailed", [this] {
                InterstitialLoadFailed.Raise({NOT_READY, "not initialised"});
            });
        });
        return;
    }
    // A request while one is loading or ready is dropped without an event. Showing empties the
    // stock, so the next advert can be loaded while the current one is still on screen.
    if (_interstitial != Stock::None) return;
    _interstitial = Stock::Loading;
    After(_settings.LoadLatency, [this] {
        if (Draw(_settings.FillRate)) {
            // Set before the event, so a listener can show the advert from inside it.
            _interstitial = Stock::Ready;
            Raise("InterstitialReady", [this] { InterstitialReady.Raise(InterstitialInfo()); });
        } else {
            _interstitial = Stock::None;
            Raise("InterstitialLoadFailed", [this] { InterstitialLoadFailed.Raise({NO_FILL, "no fill"}); });
        }
    });
}

void LocalAdvertService::ShowInterstitial(const std::string& placement) {
    if (!IsInterstitialReady()) {
        After(0.0, [this] {
            Raise("InterstitialShowFailed", [this] {
                InterstitialShowFailed.Raise({NOT_READY, "no advert loaded"});
            });
        });
        return;
    }
    // The advert is spent before the failure draw, so a failed show also needs a new load.
    _interstitial = Stock::None;
    _placement = placement;
    if (Draw(_settings.ShowFailureRate)) {
        After(0.0, [this] {
            Raise("InterstitialShowFailed", [this] {
                InterstitialShowFailed.Raise({SHOW_ERROR, "failed to show"});
            });
        });
        return;
    }
    _showing = Showing::Interstitial;
    const uint64_t serial = ++_showSerial;
    After(0.0, [this] {
        Raise("InterstitialOpened", [this] { InterstitialOpened.Raise(InterstitialInfo()); });
        Raise("InterstitialShowSucceeded", [this] { InterstitialShowSucceeded.Raise(InterstitialInfo()); });
    });
    if (_settings.AutoClose) {
        After(_settings.InterstitialLength, [this, serial] {
            // Show, close and show again take the serial from 0 to 1, 2 and 3. The first show's
            // timer holds 1, no longer matches, and leaves the second advert open.
            if (serial == _showSerial && _showing == Showing::Interstitial) CloseNow();
        });
    }
}

bool LocalAdvertService::IsRewardedVideoAvailable() const {
    return _rewarded == Stock::Ready && _showing == Showing::None;
}

void LocalAdvertService::LoadRewarded() {
    _rewarded = Stock::Loading;
    After(_settings.LoadLatency, [this] {
        if (Draw(_settings.FillRate)) {
            _rewarded = Stock::Ready;
            Raise("RewardedVideoAvailable", [this] { RewardedVideoAvailable.Raise(RewardedInfo()); });
        } else {
            _rewarded = Stock::None;
            Raise("RewardedVideoUnavailable", [this] { RewardedVideoUnavailable.Raise(); });
            // Unlike interstitials, an unfilled rewarded video is asked for again without a call
            // from the game.
            After(_settings.RewardedRetryDelay, [this] { LoadRewarded(); });
        }
    });
}

void LocalAdvertService::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) {
        After(0.0, [this] {
            Raise("RewardedVideoShowFailed", [this] {
                RewardedVideoShowFailed.Raise({NOT_READY, "no video available"});
            });
        });
        return;
    }
    _rewarded = Stock::None;
    _placement = placement;
    // Queued first, so at the same due time it is heard before the show's failure or opening.
    After(0.0, [this] { Raise("RewardedVideoUnavailable", [this] { RewardedVideoUnavailable.Raise(); }); });
    if (Draw(_settings.ShowFailureRate)) {
        After(0.0, [this] {
            Raise("RewardedVideoShowFailed", [this] {
                RewardedVideoShowFailed.Raise({SHOW_ERROR, "failed to show"});
            });
            LoadRewarded();
        });
        return;
    }
    _showing = Showing::Rewarded;
    const uint64_t serial = ++_showSerial;
    After(0.0, [this] {
        Raise("RewardedVideoOpened", [this] { RewardedVideoOpened.Raise(RewardedInfo()); });
        Raise("RewardedVideoStarted", [this] { RewardedVideoStarted.Raise(RewardedInfo()); });
    });
    // Runs whether or not AutoClose is set: the reward is earned at the full length, even if a
    // window keeps the advert open afterwards.
    After(_settings.RewardedLength, [this, serial] {
        if (serial != _showSerial || _showing != Showing::Rewarded) return;
        FinishRewarded();
        if (_settings.AutoClose) CloseNow();
    });
}

void LocalAdvertService::FinishRewarded() {
    Raise("RewardedVideoEnded", [this] { RewardedVideoEnded.Raise(RewardedInfo()); });
    Raise("RewardedVideoRewarded", [this] { RewardedVideoRewarded.Raise({_placement, "reward", 1}); });
}

void LocalAdvertService::CloseNow() {
    const Showing closed = _showing;
    // Cleared before the event, so a listener hearing the close can already show another advert.
    _showing = Showing::None;
    if (closed == Showing::Interstitial) {
        Raise("InterstitialClosed", [this] { InterstitialClosed.Raise(InterstitialInfo()); });
    } else if (closed == Showing::Rewarded) {
        Raise("RewardedVideoClosed", [this] { RewardedVideoClosed.Raise(RewardedInfo()); });
        LoadRewarded();
    }
}

void LocalAdvertService::Close() {
    if (!_playing) CloseShowing();
}

void LocalAdvertService::Click() {
    if (!_playing) ClickShowing();
}

void LocalAdvertService::CloseShowing() {
    if (_showing == Showing::None) return;
    Tell(AdvertOutcome::Kind::Closed);
    // Bumped at once rather than in CloseNow, because the reward timer may fall due in the same
    // frame. A video closed just before its end thus pays nothing.
    ++_showSerial;
    After(0.0, [this] { CloseNow(); });
}

void LocalAdvertService::ClickShowing() {
    if (_showing != Showing::None) Tell(AdvertOutcome::Kind::Clicked);
    if (_showing == Showing::Interstitial) {
        After(0.0, [this] {
            Raise("InterstitialClicked", [this] { InterstitialClicked.Raise(InterstitialInfo()); });
        });
    } else if (_showing == Showing::Rewarded) {
        After(0.0, [this] {
            Raise("RewardedVideoClicked", [this] { RewardedVideoClicked.Raise(RewardedInfo()); });
        });
    }
}

}  // namespace engine
