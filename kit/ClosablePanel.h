#pragma once

#include "engine/core/Ref.h"
#include "kit/UIElement.h"

namespace engine {
class Button;
}

namespace Tessivar {

// A plain panel that only closes, by its own button.
class ClosablePanel : public UIElement {
public:
    engine::Ref<engine::Button> _close;

    void Start() override;

protected:
    ClosablePanel() = default;

    // The set-up line for a panel without its close button.
    virtual const char* MissingCloseMessage() const = 0;
    void OnShow() override {}
    void OnHide() override {}
};

}  // namespace Tessivar
