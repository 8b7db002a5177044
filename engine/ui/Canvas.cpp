/*
 * Keeps the list of enabled canvases and works out each canvas' scale and root rectangle. Screen
 * canvases derive both from the current screen size on every call, so a resize needs no
 * notification; world canvases use their RectTransform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<Canvas*> Canvas::_enabled;

void Canvas::OnEnable() {
    // Removing it first keeps the list free of duplicates and puts a canvas that is enabled again
    // at the end.
    Unlist();
    _enabled.push_back(this);
}

void Canvas::OnDisable() {
    Unlist();
}
void Canvas::OnDestroy() {
    Unlist();
}

void Canvas::Unlist() {
    _enabled.erase(std::remove(_enabled.begin(), _enabled.end(), this), _enabled.end());
}

float Canvas::EffectiveScaleFactor() const {
    if (!IsScreenSpace()) return 1.0f;
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize) return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    if (width <= 0.0f || height <= 0.0f || ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms keeps a half match fair between a doubled width and a halved height.
    const float logWidth = std::log2(width / ReferenceResolution.x);
    const float logHeight = std::log2(height / ReferenceResolution.y);
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // For a reference of 800x600 and a match of 0.5, a 1600x300 screen gives logarithms 1 and -1,
    // which blend to 0 and so to a scale of 1; averaging the ratios 2 and 0.5 would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::Size() const {
    return RootFrame().Local.Size();
}

RectFrame Canvas::RootFrame() const {
    RectFrame frame;
    if (IsScreenSpace()) {
        const float scale = EffectiveScaleFactor();
        frame.Scale = Vector2(scale);
        // Pixels become canvas units here: 1600 pixels at scale 2 are 800 units.
        frame.Local = {Vector2(0.0f), ScreenFrame().Local.Max / scale};
        return frame;
    }
    if (const auto* rect = GetComponent<RectTransform>()) {
        // The pivot lies at the origin: a size of (200, 100) with pivot (0.5, 0.5) spans (-100,
        // -50) to (100, 50).
        frame.Local = {-rect->Pivot * rect->SizeDelta, (Vector2(1.0f) - rect->Pivot) * rect->SizeDelta};
    }
    return frame;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* node = GetTransform()->Parent(); node; node = node->Parent()) {
        const Canvas* above = node->GetGameObject()->GetComponent<Canvas>();
        // A disabled canvas above does not count, so this one becomes a root while that one is
        // off.
        if (above && above->IsActiveAndEnabled()) return false;
    }
    return true;
}

RectFrame Canvas::ScreenFrame() {
    RectFrame frame;
    frame.Local = {Vector2(0.0f),
                   Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))};
    return frame;
}

}  // namespace engine
