/*
 * Takes the player from death to respawn in two stages: an interstitial request, then a coroutine
 * that moves the match from Game to Died and back. The request ends through the advert system's
 * event or when the watchdog loses patience. Both endings go through OnInterstitialFinished, where
 * _awaitingAdvert lets just one of them start the respawn. The service's open, close and fail
 * events only steer _advertShowing, which holds the watchdog's clock at zero. With no
 * AdvertisementSystem among the bootstrap's systems, the first stage is skipped.
 */
#include "player/PlayerRespawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/IAdvertService.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/Player.h"
#include "player/PlayerGame.h"
#include "services/AdvertisementSystem.h"

std::vector<std::string> PlayerRespawner::Problems() const {
    std::vector<std::string> problems;
    if (!_player) problems.emplace_back("_player: missing");
    if (_spawnPoints.empty()) problems.emplace_back("_spawnPoints: is empty");
    // An unset point would bring the player back where it fell, in the middle of the fight.
    for (size_t i = 0; i < _spawnPoints.size(); ++i) {
        if (!_spawnPoints[i]) problems.push_back("_spawnPoints[" + std::to_string(i) + "]: is not set");
    }
    return problems;
}

void PlayerRespawner::Start() {
    const std::vector<std::string> problems = Problems();
    // One line for the first fault; the content check lists them all.
    if (!PlayerGame::Check(*this, "PlayerRespawner", problems.empty(),
                           problems.empty() ? "" : problems.front()))
        return;
    if (PlayerGame::HasData()) PlayerGame::Data().Player = _player->GetTransform();
}

void PlayerRespawner::OnEnable() {
    // The flag stays set through a disable, so enabling again adds no second listener, which would
    // handle one death twice.
    if (_subscribed || !_player) return;
    _player->OnDied.AddListener(this, &PlayerRespawner::OnPlayerDied);
    _subscribed = true;
}

AdvertisementSystem* PlayerRespawner::Adverts() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap) return nullptr;
    for (const auto& [type, system] : bootstrap->systems) {
        if (auto* adverts = dynamic_cast<AdvertisementSystem*>(system.Get())) return adverts;
    }
    return nullptr;
}

void PlayerRespawner::OnPlayerDied() {
    // Subscribed on enabling, before the start check: a respawner that stood down (or has no
    // framework to change state with) brings nobody back.
    if (_awaitingAdvert || !Enabled() || !Veltrum::Bootstrap::Instance()) return;
    AdvertisementSystem* adverts = Adverts();
    if (!adverts) {
        StartCoroutine(WaitForRespawn());
        return;
    }
    // Flag and listeners are in place before ShowInterstitial, so an end reported from inside that
    // call is handled too. With the flag still down, OnInterstitialFinished would ignore it.
    _awaitingAdvert = true;
    _advertShowing = false;
    WatchService(true);
    adverts->OnInterstitialFinished.AddListener(this, &PlayerRespawner::OnInterstitialFinished);
    StartCoroutine(WatchAdvert());
    adverts->ShowInterstitial();
}

void PlayerRespawner::OnInterstitialFinished() {
    // A request already given up on, or ended otherwise: its late end changes nothing.
    if (!_awaitingAdvert) return;
    // Lowered first: it ends WatchAdvert's loop and makes a second end return early, so one death
    // starts one respawn.
    _awaitingAdvert = false;
    if (AdvertisementSystem* adverts = Adverts())
        adverts->OnInterstitialFinished.RemoveListener(this, &PlayerRespawner::OnInterstitialFinished);
    WatchService(false);
    StartCoroutine(WaitForRespawn());
}

engine::Routine PlayerRespawner::WatchAdvert() {
    float waited = 0.0f;
    while (_awaitingAdvert) {
        co_await engine::NextFrame{};
        // Patience counts from the last frame with an advert on screen. After 3 s of waiting and a
        // 30 s advert the count is back at 0, leaving a full 5 s for the finish event. Unscaled
        // time keeps it running when the game's time scale is zero.
        waited = _advertShowing ? 0.0f : waited + engine::Time::UnscaledDeltaTime();
        if (_awaitingAdvert && waited >= ADVERT_PATIENCE) OnInterstitialFinished();
    }
}

void PlayerRespawner::WatchService(bool watch) {
    if (watch) {
        engine::Engine* engine = engine::Engine::CurrentOrNull();
        // Kept so that the listeners are later removed from the same service that received them.
        _service = engine ? engine->GetModule<engine::IAdvertService>() : nullptr;
        if (!_service) return;
        _service->InterstitialOpened.AddListener(this, &PlayerRespawner::OnAdvertOpened);
        _service->InterstitialClosed.AddListener(this, &PlayerRespawner::OnAdvertClosed);
        _service->InterstitialShowFailed.AddListener(this, &PlayerRespawner::OnAdvertFailed);
        return;
    }
    if (!_service) return;
    _service->InterstitialOpened.RemoveListener(this, &PlayerRespawner::OnAdvertOpened);
    _service->InterstitialClosed.RemoveListener(this, &PlayerRespawner::OnAdvertClosed);
    _service->InterstitialShowFailed.RemoveListener(this, &PlayerRespawner::OnAdvertFailed);
    _service = nullptr;
}

void PlayerRespawner::OnAdvertOpened(const engine::AdvertInfo&) {
    _advertShowing = true;
}

void PlayerRespawner::OnAdvertClosed(const engine::AdvertInfo&) {
    _advertShowing = false;
}

void PlayerRespawner::OnAdvertFailed(const engine::AdvertError&) {
    _advertShowing = false;
}

engine::Routine PlayerRespawner::WaitForRespawn() {
    Veltrum::Bootstrap& bootstrap = *Veltrum::Bootstrap::Instance();
    // A match that ended while the advert ran keeps its result screen: the respawn is the
    // running match's business only.
    if (bootstrap.GetCurrentGamestateID() != Veltrum::GameStateID::Game) co_return;
    bootstrap.ChangeGameState(Veltrum::GameStateID::Died);
    co_await engine::WaitForSeconds{RESPAWN_DELAY};
    // Something else may have changed the state during the delay; that change stands and the
    // player is not revived.
    if (bootstrap.GetCurrentGamestateID() != Veltrum::GameStateID::Died) co_return;
    // The upper bound is exclusive: three points give 0, 1 or 2. Start's check has ruled out an
    // empty list.
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(_spawnPoints.size()));
    const engine::Transform* point = _spawnPoints[static_cast<size_t>(pick)].Get();
    engine::Transform* player = _player->GetTransform();
    // A point at height 1 puts the player at height 3. If the point is no longer set, the player
    // is revived where it fell.
    if (point) player->SetPosition(point->Position() + engine::Vector3(0.0f, SPAWN_HEIGHT, 0.0f));
    _player->OnRelive();
    bootstrap.ChangeGameState(Veltrum::GameStateID::Game);
}
