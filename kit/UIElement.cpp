#include "kit/UIElement.h"

namespace Tessivar {

void UIElement::ShowElement() {
    SetShown(true);
}

void UIElement::HideElement() {
    SetShown(false);
}

void UIElement::SetShown(bool shown) {
    // An element without a group (a spot on the ground) still keeps its state and tells it.
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->Alpha = shown ? 1.0f : 0.0f;
        group->Interactable = shown;
        group->BlocksRaycasts = shown;
    }
    OnElementStateChanged.Raise();
    _isShowed = shown;
    if (shown) {
        OnShow();
    } else {
        OnHide();
    }
}

}  // namespace Tessivar
