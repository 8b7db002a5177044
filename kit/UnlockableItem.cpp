/*
 * Counts rewards toward an item and opens it, keeping the count and the unlocked flag in the
 * framework's player data and a copy of the flag in _isUnlocked. Initialize loads that copy and
 * Start connects the button. A reward reported while a request is open reaches OnUnlock, which
 * updates the stored entry, saves and redraws. The player data must exist before Entry is called,
 * or Framework throws.
 */
#include "kit/UnlockableItem.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerData.h"
#include "services/AdvertisementSystem.h"

namespace Tessivar {
namespace {

using Halvex::Scripts::Components::UnlockableItemData;

Veltrum::Bootstrap& Framework() {
    Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap || !bootstrap->GetPlayerData())
        throw std::logic_error("Unlockable Item: the framework has not handed out its player data yet");
    return *bootstrap;
}

}  // namespace

// Finds the entry by id, or adds and saves a fresh one. The reference points into the vector and
// may dangle once another entry is added, so it is fetched anew for each operation and not kept.
UnlockableItemData& UnlockableItem::Entry() {
    std::vector<UnlockableItemData>& entries = Framework().GetPlayerData()->UnlockableItemsData;
    for (UnlockableItemData& entry : entries) {
        if (entry.Id == _id) return entry;
    }
    entries.push_back({_id, 0, _isUnlockedByDefault});
    Framework().SaveGame();
    return entries.back();
}

void UnlockableItem::Initialize() {
    UnlockableItemData& entry = Entry();
    if (entry.RewardsCount < 0) {
        engine::Log::Warning("Unlockable Item " + std::to_string(_id) + ": stored rewards count " +
                             std::to_string(entry.RewardsCount) + " is below 0; kept at 0");
        entry.RewardsCount = 0;
        Framework().SaveGame();
    }
    _isUnlocked = entry.IsUnlocked;
}

void UnlockableItem::Start() {
    if (ButtonBuy* button = _buttonBuy.Get()) {
        if (engine::Button* click = button->Button.Get())
            click->OnClick.AddListener(this, &UnlockableItem::TryToUnlockItem);
    }
    ShowState();
}

void UnlockableItem::ShowState() {
    if (ButtonBuy* button = _buttonBuy.Get()) {
        button->SetText(std::to_string(_rewardsToUnlock));
        button->GetGameObject()->SetActive(!_isUnlocked);
    }
    if (engine::GameObject* lock = _lock.Get()) lock->SetActive(!_isUnlocked);
}

void UnlockableItem::TryToUnlockItem() {
    if (_isUnlocked) return;
    // A set _adverts also means that the listener is in place, so repeated clicks do not subscribe
    // twice.
    if (!_adverts) {
        _adverts = Framework().GetSystem<AdvertisementSystem>();
        _adverts->OnRewardedFinished.AddListener(this, &UnlockableItem::OnRewardedFinished);
    }
    if (_awaitingReward) return;
    _awaitingReward = true;
    ++_request;
}

void UnlockableItem::OnRewardedFinished(bool complete) {
    if (!_awaitingReward) return;
    if (!complete) {
        StartCoroutine(EndRequestUnlessRewarded(_request));
        return;
    }
    _awaitingReward = false;
    OnUnlock();
}

engine::Routine UnlockableItem::EndRequestUnlessRewarded(uint64_t request) {
    co_await engine::WaitForSecondsRealtime{REWARD_GRACE};
    // A timer started for request 3 finds _request at 4 if a new request was opened meanwhile, and
    // leaves that one open.
    if (request == _request) _awaitingReward = false;
}

void UnlockableItem::OnUnlock() {
    UnlockableItemData& entry = Entry();
    // With _rewardsToUnlock at 2, two rewards raise the count to 1 and 2 and the third opens the
    // item; at 0 the first reward opens it.
    if (entry.RewardsCount < _rewardsToUnlock) {
        ++entry.RewardsCount;
    } else {
        entry.IsUnlocked = true;
        _isUnlocked = true;
        StopListening();
        // Both flags are set by now, so a listener that asks IsUnlocked gets true.
        OnUnlockItem.Invoke();
    }
    Framework().SaveGame();
    ShowState();
}

void UnlockableItem::StopListening() {
    if (AdvertisementSystem* adverts = _adverts.Get())
        adverts->OnRewardedFinished.RemoveListener(this, &UnlockableItem::OnRewardedFinished);
    // Clearing the reference makes a repeated call do nothing, as when OnDestroy follows an
    // unlock.
    _adverts = nullptr;
}

}  // namespace Tessivar
