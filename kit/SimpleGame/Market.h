/*
 * Ties a placement, two price labels and two upgrade items to one price table for each fruit.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kit/Placement.h"
#include "kit/SimpleGame/MarketItemSettings.h"
#include "kit/SimpleGame/PriceItem.h"
#include "kit/UpgradableItem.h"

namespace engine {
class GameObject;
}

namespace Tessivar::SimpleGame {

// Buys the fruit the player carries onto its placement, for banknotes at the current prices.
class Market : public engine::Behaviour {
public:
    engine::Ref<Placement> _placement;
    engine::Ref<PriceItem> _applePrice;
    engine::Ref<PriceItem> _orangePrice;
    engine::Ref<UpgradableItem> _appleUpgradableItem;
    engine::Ref<UpgradableItem> _orangeUpgradableItem;
    // PriceLevel in both tables is overwritten in Start when the matching upgrade item is set;
    // without one, the level given here stays.
    MarketItemSettings AppleSettings;
    MarketItemSettings OrangeSettings;

    void Awake() override;
    void Start() override;

    // Sells the whole backpack at once; a null player, one without a SpecialBackpack, or an empty
    // backpack changes nothing.
    void TryBuyFruit(engine::GameObject* player);

private:
    void OnAppleUpgrade(int level);
    void OnOrangeUpgrade(int level);
    void ShowPrices();
};

}  // namespace Tessivar::SimpleGame
