/*
 * Pays banknotes for everything in the player's SpecialBackpack when the player enters the
 * placement. Awake subscribes to the upgrade items and the placement, and Start copies the levels
 * into the price tables. A later upgrade changes one table's level and redraws both labels. Labels
 * and sales read the same tables, so the price shown is the price paid.
 */
#include "kit/SimpleGame/Market.h"

#include "engine/core/GameObject.h"
#include "kit/ResourcesSystem.h"
#include "kit/SpecialBackpack.h"

namespace Tessivar::SimpleGame {

void Market::Awake() {
    if (UpgradableItem* apple = _appleUpgradableItem.Get())
        apple->OnUpgradeItem.AddListener(this, &Market::OnAppleUpgrade);
    if (UpgradableItem* orange = _orangeUpgradableItem.Get())
        orange->OnUpgradeItem.AddListener(this, &Market::OnOrangeUpgrade);
    if (Placement* placement = _placement.Get())
        placement->OnEnterPlacement.AddListener(this, &Market::TryBuyFruit);
}

// The price tables start at the levels already bought, so an upgrade keeps paying after a restart.
void Market::Start() {
    if (const UpgradableItem* apple = _appleUpgradableItem.Get())
        AppleSettings.PriceLevel = apple->UpgradeLevel();
    if (const UpgradableItem* orange = _orangeUpgradableItem.Get())
        OrangeSettings.PriceLevel = orange->UpgradeLevel();
    ShowPrices();
}

void Market::ShowPrices() {
    if (PriceItem* apple = _applePrice.Get()) apple->SetPrice(AppleSettings.Price());
    if (PriceItem* orange = _orangePrice.Get()) orange->SetPrice(OrangeSettings.Price());
}

void Market::OnAppleUpgrade(int level) {
    AppleSettings.PriceLevel = level;
    ShowPrices();
}

void Market::OnOrangeUpgrade(int level) {
    OrangeSettings.PriceLevel = level;
    ShowPrices();
}

void Market::TryBuyFruit(engine::GameObject* player) {
    if (!player) return;
    SpecialBackpack* backpack = player->GetComponentInChildren<SpecialBackpack>(true);
    ResourcesSystem* resources = ResourcesSystem::Instance();
    if (!backpack || !resources || backpack->ItemsCount() == 0) return;
    // The backpack holds one kind at a time, so a single price covers its whole content; a kind
    // other than Apple is paid at the orange price.
    const bool apples = backpack->ShowedItemsType() == SpecialBackpack::ResourceType::Apple;
    const int price = apples ? AppleSettings.Price() : OrangeSettings.Price();
    const int count = backpack->ItemsCount();
    // Four apples at a price of 5 add 20 banknotes, and then all four leave the backpack.
    resources->AddResourceCount(ResourceType::Banknotes, count * price);
    backpack->RemoveItems(count);
}

}  // namespace Tessivar::SimpleGame
