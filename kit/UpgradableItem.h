#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "kit/ButtonBuy.h"
#include "kit/Initializable.h"
#include "kit/ProgressBarWithItems.h"
#include "kit/ResourceType.h"

namespace Halvex::Scripts::Components {
struct UpgradableItemData;
}

namespace Tessivar {

// Something bought level by level, its price growing with each level, up to a maximum. The level
// is kept in the kit's record.
class UpgradableItem : public Initializable {
public:
    enum class IncreaseType { Multiply = 0, Add = 1 };

    engine::Ref<ButtonBuy> _buttonBuy;
    bool _usePriceText = true;
    std::string _buttonTextAfterMaxUpgrade = "MAX";
    bool _useProgressBar = false;
    engine::Ref<ProgressBarWithItems> _progressBar;
    int _id = 0;
    int _maxUpgradeLevel = 1;
    int _price = 0;
    ResourceType _paymentResource = ResourceType::Banknotes;
    bool _increasePriceAfterUpgrade = false;
    IncreaseType _increaseType = IncreaseType::Multiply;
    float _increaseValue = 1.0f;
    engine::SceneEvent<int> OnUpgradeItem;

    int UpgradeLevel() const { return _upgradeLevel; }
    // The price of the next level.
    int CurrentPrice() const { return _currentPrice; }

    void Initialize() override;
    void Start() override;
    void TryToUpgradeItem();

private:
    Halvex::Scripts::Components::UpgradableItemData* Entry() const;
    void KeepLevelInRange(Halvex::Scripts::Components::UpgradableItemData& entry) const;
    void CheckSetUp() const;
    void CalculatePrice();
    void ShowState();
    void OnUpgrade();

    int _upgradeLevel = 0;
    int _currentPrice = 0;
};

}  // namespace Tessivar
