/*
 * Sells levels of an item and keeps the reached level in the kit's save data. Initialize loads or
 * creates the stored entry and brings it into range; Start then derives the price from that level
 * and displays it, so Initialize has to run first. A click hands the price to ResourcesSystem with
 * OnUpgrade as the callback, which stores the new level, tells listeners and works out the next
 * price. The price is not stored but derived from _price and the level.
 */
#include "kit/UpgradableItem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "kit/ResourcesSystem.h"
#include "kit/SaveSystem.h"
#include "kit/Settings.h"

namespace Tessivar {
namespace {

using Halvex::Scripts::Components::UpgradableItemData;

// Throws instead of returning null, because a level can be neither read nor kept without the save
// system.
SaveSystem& Save() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) throw std::logic_error("Upgradable Item: the kit's save system is not initialised");
    return *save;
}

// One growth step, truncated toward zero and held within what a price can be.
int Grown(int price, UpgradableItem::IncreaseType type, float value) {
    // Widened to double because the largest int has no exact float value, and the clamp below uses
    // it as the upper bound.
    const double grown = type == UpgradableItem::IncreaseType::Multiply
                             ? static_cast<double>(static_cast<float>(price) * value)
                             : static_cast<double>(static_cast<float>(price) + value);
    // NaN would pass through the clamp unchanged, and converting it to int is undefined, so the
    // previous price is kept.
    if (std::isnan(grown)) return price;
    return static_cast<int>(std::clamp(std::trunc(grown), 0.0, double(std::numeric_limits<int>::max())));
}

}  // namespace

// The pointer leads into the saved vector and may dangle once an entry is added, so it is not kept
// between calls.
UpgradableItemData* UpgradableItem::Entry() const {
    for (UpgradableItemData& entry : Save().Data.UpgradableItemsData) {
        if (entry.Id == _id) return &entry;
    }
    return nullptr;
}

void UpgradableItem::Initialize() {
    UpgradableItemData* entry = Entry();
    if (!entry) {
        Save().Data.UpgradableItemsData.push_back({_id, _upgradeLevel});
        Save().SaveData();
        entry = &Save().Data.UpgradableItemsData.back();
    }
    KeepLevelInRange(*entry);
    _upgradeLevel = entry->UpgradeLevel;
}

// A stored level outside 0 .. maximum is taken as the nearest level the item has.
void UpgradableItem::KeepLevelInRange(UpgradableItemData& entry) const {
    // The inner max keeps the upper bound from falling below the lower one, which clamp requires.
    // With a maximum of 3, a stored 7 becomes 3 and a stored -1 becomes 0.
    const int kept = std::clamp(entry.UpgradeLevel, 0, std::max(0, _maxUpgradeLevel));
    if (kept == entry.UpgradeLevel) return;
    engine::Log::Warning("Upgradable Item " + std::to_string(_id) + ": stored level " +
                         std::to_string(entry.UpgradeLevel) + " is outside 0 .. " +
                         std::to_string(_maxUpgradeLevel) + "; kept at " + std::to_string(kept));
    entry.UpgradeLevel = kept;
    Save().SaveData();
}

void UpgradableItem::Start() {
    if (ButtonBuy* button = _buttonBuy.Get()) {
        if (engine::Button* click = button->Button.Get())
            click->OnClick.AddListener(this, &UpgradableItem::TryToUpgradeItem);
    }
    CheckSetUp();
    CalculatePrice();
    ShowState();
}

void UpgradableItem::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (!_buttonBuy) engine::Log::Error("Unlockable Item: button buy is null.");
    if (_useProgressBar && !_progressBar) engine::Log::Error("Unlockable Item: progress bar is null.");
}

void UpgradableItem::CalculatePrice() {
    _currentPrice = _price;
    if (!_increasePriceAfterUpgrade) return;
    // Each step truncates, so the price is replayed level by level. From 5 with Multiply and 1.5,
    // the steps give 7, 10 and 15, while 5 * 1.5 * 1.5 * 1.5 truncated once would give 16.
    for (int level = 0; level < _upgradeLevel; ++level)
        _currentPrice = Grown(_currentPrice, _increaseType, _increaseValue);
}

void UpgradableItem::ShowState() {
    if (ProgressBarWithItems* row = _progressBar.Get()) row->SetProgress(_upgradeLevel);
    ButtonBuy* button = _buttonBuy.Get();
    if (!button || !_usePriceText) return;
    if (_upgradeLevel >= _maxUpgradeLevel) {
        button->HideIcon();
        button->SetText(_buttonTextAfterMaxUpgrade);
    } else {
        button->SetText(std::to_string(_currentPrice));
    }
}

void UpgradableItem::TryToUpgradeItem() {
    if (_upgradeLevel >= _maxUpgradeLevel) return;
    // The level is not touched here: it rises only when OnUpgrade is called back, and without a
    // ResourcesSystem the click has no effect.
    if (ResourcesSystem* resources = ResourcesSystem::Instance())
        resources->TryToBuy(_paymentResource, _currentPrice, [this] { OnUpgrade(); });
}

void UpgradableItem::OnUpgrade() {
    UpgradableItemData* entry = Entry();
    if (!entry) {
        Save().Data.UpgradableItemsData.push_back({_id, _upgradeLevel});
        entry = &Save().Data.UpgradableItemsData.back();
    }
    entry->UpgradeLevel = _upgradeLevel + 1;
    Save().SaveData();
    _upgradeLevel = entry->UpgradeLevel;
    // The new level is saved and copied before listeners hear of it, and CalculatePrice below
    // needs it to find the price of the next upgrade.
    OnUpgradeItem.Invoke(_upgradeLevel);
    CalculatePrice();
    ShowState();
}

}  // namespace Tessivar
