/*
 * Start writes the price on the button and subscribes to its clicks; a click asks ResourcesSystem
 * for payment, and OnBought is raised only from the callback.
 */
#include "kit/BuyableItem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "kit/ResourcesSystem.h"
#include "kit/Settings.h"

namespace Tessivar {

void BuyableItem::Start() {
    CheckSetUp();
    ButtonBuy* button = _buttonBuy.Get();
    if (!button) return;
    if (engine::Button* click = button->Button.Get())
        click->OnClick.AddListener(this, &BuyableItem::TryToBuyItem);
    button->SetText(std::to_string(_price));
}

void BuyableItem::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (!_buttonBuy) engine::Log::Error("Buyable Item: button buy is null.");
}

void BuyableItem::TryToBuyItem() {
    // The callback captures this, so the item has to be alive when it runs.
    if (ResourcesSystem* resources = ResourcesSystem::Instance())
        resources->TryToBuy(_paymentResource, _price, [this] { OnBuyComplete(); });
}

}  // namespace Tessivar
