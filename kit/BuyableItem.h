#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "kit/ButtonBuy.h"
#include "kit/ResourceType.h"

namespace Tessivar {

// A thing bought again and again for a fixed price; every click that can be paid for is another
// purchase.
class BuyableItem : public engine::Behaviour {
public:
    engine::Ref<ButtonBuy> _buttonBuy;
    int _price = 0;
    ResourceType _paymentResource = ResourceType::Banknotes;
    engine::SceneEvent<> OnBought;

    void Start() override;
    void TryToBuyItem();

private:
    void CheckSetUp() const;
    void OnBuyComplete() { OnBought.Invoke(); }
};

}  // namespace Tessivar
