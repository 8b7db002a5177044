/*
 * Toggles a panel from the button on its own object. The button's animation follows the panel's
 * state event and not the click, so it also plays when the panel is opened or closed from
 * elsewhere.
 */
#include "kit/PanelOpener.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "kit/Settings.h"

namespace Tessivar {

void PanelOpener::Start() {
    if (Settings::Load().ShowWarnings && !_panel) engine::Log::Error("Panel Opener: panel link is null.");
    _animator = GetComponent<engine::Animator>();
    if (engine::Button* button = GetComponent<engine::Button>())
        button->OnClick.AddListener(this, &PanelOpener::OnButtonClick);
    if (UIElement* panel = _panel.Get())
        panel->OnElementStateChanged.AddListener(this, &PanelOpener::OnPanelStateChanged);
}

void PanelOpener::OnButtonClick() {
    UIElement* panel = _panel.Get();
    if (!panel) return;
    if (panel->IsShowed()) {
        panel->HideElement();
    } else {
        panel->ShowElement();
    }
}

// The panel tells before its state changes, so IsShowed still holds the state being left.
void PanelOpener::OnPanelStateChanged() {
    if (!_useButtonAnimations) return;
    const UIElement* panel = _panel.Get();
    engine::Animator* animator = _animator.Get();
    if (!panel || !animator) return;
    // A click on a hidden panel arrives here with IsShowed still false, so the show trigger plays;
    // on closing, an empty hide name means no trigger is set.
    if (!panel->IsShowed()) {
        animator->SetTrigger(_showPanelTriggerName);
    } else if (!_hidePanelTriggerName.empty()) {
        animator->SetTrigger(_hidePanelTriggerName);
    }
}

}  // namespace Tessivar
