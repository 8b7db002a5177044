#pragma once

#include "engine/core/Ref.h"
#include "kit/UIElement.h"

namespace engine {
class Button;
}

namespace Tessivar {

// A plain panel that only closes.
class ShopPanel : public UIElement {
public:
    engine::Ref<engine::Button> _close;

    void Start() override;

protected:
    void OnShow() override {}
    void OnHide() override {}
};

}  // namespace Tessivar
