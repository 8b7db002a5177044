#pragma once

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "kit/UIElement.h"

namespace engine {
class Image;
}

namespace Tessivar {

// A row of icons of which the first _value show the unlocked picture and the rest the locked one.
class ProgressBarWithItems : public UIElement {
public:
    std::vector<engine::Ref<engine::Image>> _items;
    std::shared_ptr<const engine::Asset> _unlockedItemIcon;
    std::shared_ptr<const engine::Asset> _lockedItemIcon;
    // Unlocked icons, kept within 0 .. the number of items.
    int _value = 0;

    // Checks the set-up only; the row shows what the scene set until the first SetProgress.
    void Start() override;

    void SetProgress(int value);
    void ResetValues();
    int GetMaxValue() const { return static_cast<int>(_items.size()); }

protected:
    void OnShow() override {}
    void OnHide() override {}

private:
    void CheckSetUp() const;
    void Refresh();
};

}  // namespace Tessivar
