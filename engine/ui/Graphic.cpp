/*
 * Looks up a graphic's opacity, rectangle and canvas afresh at each call, storing none of them in
 * the graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    return Color.w * CanvasGroup::EffectOn(*GetGameObject()).Alpha;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on to the root, so the outermost active canvas wins over nested ones.
    for (const Transform* node = GetTransform(); node; node = node->Parent()) {
        Canvas* canvas = node->GetGameObject()->GetComponent<Canvas>();
        if (canvas && canvas->IsActiveAndEnabled()) found = canvas;
    }
    return found;
}

}  // namespace engine
