/*
 * Hooks the close button to the panel's own HideElement; an unset button is reported, when
 * warnings are on, with the derived class's message.
 */
#include "kit/ClosablePanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "kit/Settings.h"

namespace Tessivar {

void ClosablePanel::Start() {
    if (Settings::Load().ShowWarnings && !_close) engine::Log::Error(MissingCloseMessage());
    if (engine::Button* close = _close.Get())
        close->OnClick.AddListener(static_cast<UIElement*>(this), &UIElement::HideElement);
}

}  // namespace Tessivar
