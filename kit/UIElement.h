#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Tessivar {

// The base of the kit's panels and bars: shown and hidden through its canvas group, telling
// listeners about every change.
class UIElement : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    // Raised on every show and hide, before IsShowed changes: listeners still see the old state.
    engine::Event<> OnElementStateChanged;

    bool IsShowed() const { return _isShowed; }

    // Both repeat every step, the event included, when the element is already in that state.
    void ShowElement();
    void HideElement();

protected:
    UIElement() = default;

    virtual void OnShow() = 0;
    virtual void OnHide() = 0;

private:
    void SetShown(bool shown);

    bool _isShowed = false;
};

}  // namespace Tessivar
