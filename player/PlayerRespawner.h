#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class IAdvertService;
class Transform;
struct AdvertError;
struct AdvertInfo;
}  // namespace engine
class AdvertisementSystem;
class Player;

// Brings the dead player back: asks for an interstitial, then enters Died, waits, places the
// player above a random spawn point, relives it and returns to Game. An advert that never comes
// cannot keep the player dead: when none is showing for ADVERT_PATIENCE seconds of real time,
// the respawn goes on without it; one that is showing holds the respawn until it closes.
class PlayerRespawner : public engine::Behaviour {
public:
    static constexpr float RESPAWN_DELAY = 3.0f;
    static constexpr float SPAWN_HEIGHT = 2.0f;
    static constexpr float ADVERT_PATIENCE = 5.0f;

    engine::Ref<Player> _player;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;

    // What the set-up lacks for a respawn, one "<field>: <reason>" per fault.
    std::vector<std::string> Problems() const;

    void Start() override;
    void OnEnable() override;

    void OnPlayerDied();
    void OnInterstitialFinished();
    // An interstitial request is under way.
    bool AwaitingAdvert() const { return _awaitingAdvert; }

private:
    engine::Routine WaitForRespawn();
    engine::Routine WatchAdvert();
    void WatchService(bool watch);
    void OnAdvertOpened(const engine::AdvertInfo& info);
    void OnAdvertClosed(const engine::AdvertInfo& info);
    void OnAdvertFailed(const engine::AdvertError& error);
    static AdvertisementSystem* Adverts();

    bool _subscribed = false;
    bool _awaitingAdvert = false;
    bool _advertShowing = false;
    engine::IAdvertService* _service = nullptr;
};
