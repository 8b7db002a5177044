#include "kit/UIElement.h"

namespace Tessivar {

void UIElement::ShowElement() {
    SetShown(true);
}

void UIElement::HideElement() {
    SetShown(false);
}

void UIElement::SetShown(bool shown) {
    engine::CanvasGroup& group = *_canvasGroup;
    group.Alpha = shown ? 1.0f : 0.0f;
    group.Interactable = shown;
    group.BlocksRaycasts = shown;
    OnElementStateChanged.Raise();
    _isShowed = shown;
    if (shown) {
        OnShow();
    } else {
        OnHide();
    }
}

}  // namespace Tessivar
