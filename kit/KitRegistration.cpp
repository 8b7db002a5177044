#include "kit/KitRegistration.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/ProgressBar.h"
#include "kit/ProgressBarWithItems.h"
#include "kit/Settings.h"
#include "kit/UIElement.h"

namespace Tessivar {

void RegisterKitComponents(engine::Registry& registry) {
    registry.Record<Settings>("Settings").Field("ShowWarnings", &Settings::ShowWarnings);
    registry.Component<UIElement>("UIElement")
        .Field("_canvasGroup", &UIElement::_canvasGroup)
        .Method("ShowElement", &UIElement::ShowElement)
        .Method("HideElement", &UIElement::HideElement);
    registry.Component<ProgressBar>("ProgressBar")
        .Base<UIElement>()
        .Field("_setImageManually", &ProgressBar::_setImageManually)
        .Field("_image", &ProgressBar::_image)
        .Field("_useText", &ProgressBar::_useText)
        .Field("_text", &ProgressBar::_text)
        .Field("_isHealthBar", &ProgressBar::_isHealthBar)
        .Field("_textFormat", &ProgressBar::_textFormat)
        .Field("_maxValue", &ProgressBar::_maxValue)
        .Field("_value", &ProgressBar::_value)
        .Field("_width", &ProgressBar::_width)
        .Method("ResetValues", &ProgressBar::ResetValues);
    registry.Component<ProgressBarWithItems>("ProgressBarWithItems")
        .Base<UIElement>()
        .Field("_items", &ProgressBarWithItems::_items)
        .Field("_unlockedItemIcon", &ProgressBarWithItems::_unlockedItemIcon)
        .Field("_lockedItemIcon", &ProgressBarWithItems::_lockedItemIcon)
        .Field("_value", &ProgressBarWithItems::_value)
        .Method("SetProgress", &ProgressBarWithItems::SetProgress)
        .Method("ResetValues", &ProgressBarWithItems::ResetValues);
}

}  // namespace Tessivar
