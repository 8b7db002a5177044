#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kit/UIElement.h"

namespace engine {
class Animator;
}

namespace Tessivar {

// Sits on a button: opens and closes a panel, and plays the button's own show and hide
// animations whoever changes the panel.
class PanelOpener : public engine::Behaviour {
public:
    engine::Ref<UIElement> _panel;
    bool _useButtonAnimations = false;
    std::string _showPanelTriggerName;
    // Empty: no animation when the panel hides.
    std::string _hidePanelTriggerName;

    void Start() override;
    void OnButtonClick();
    void OnPanelStateChanged();

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Tessivar
