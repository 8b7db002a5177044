#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "kit/ButtonBuy.h"
#include "kit/Initializable.h"

namespace engine {
class GameObject;
}
namespace Halvex::Scripts::Components {
struct UnlockableItemData;
}
class AdvertisementSystem;

namespace Tessivar {

// Something opened once by watching rewarded adverts; its progress is kept in the framework's
// player data.
//
// A click opens a request for one reward; further clicks while it is open add nothing. The advert
// reports its reward and its close in either order, so the request stays open for REWARD_GRACE
// seconds after a report without reward, in case the reward follows; the first reward counts and
// ends the request. Each request counts at most one reward, whatever the order of the reports.
class UnlockableItem : public Initializable {
public:
    static constexpr float REWARD_GRACE = 1.0f;

    engine::Ref<ButtonBuy> _buttonBuy;
    engine::Ref<engine::GameObject> _lock;
    int _id = 0;
    bool _isUnlockedByDefault = false;
    // Rewards counted before the one that opens the item; also the number on the button.
    int _rewardsToUnlock = 0;
    engine::SceneEvent<> OnUnlockItem;

    bool IsUnlocked() const { return _isUnlocked; }
    bool IsAwaitingReward() const { return _awaitingReward; }

    void Initialize() override;
    void Start() override;
    void OnDestroy() override { StopListening(); }
    void TryToUnlockItem();

private:
    Halvex::Scripts::Components::UnlockableItemData& Entry();
    void OnRewardedFinished(bool complete);
    void OnUnlock();
    void ShowState();
    void StopListening();
    engine::Routine EndRequestUnlessRewarded(uint64_t request);

    bool _isUnlocked = false;
    bool _awaitingReward = false;
    uint64_t _request = 0;
    engine::Ref<AdvertisementSystem> _adverts;
};

}  // namespace Tessivar
