/*
 * Places UI rectangles by resolving anchors, size and pivot against the parent's frame. Frame and
 * ParentFrame call each other up the tree until a root canvas or the screen frame ends the chain.
 * ChildFrame holds the arithmetic of a single step and also serves the raycaster's walk from the
 * top down, so both must keep skipping the same objects to agree on positions. Frames are not
 * cached, so a changed field counts at the next call, and a lookup costs more the deeper the
 * element lies.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 ScaleOf(const Transform& transform) {
    const Vector3 scale = transform.LocalScale();
    return {scale.x, scale.y};
}

const Canvas* RootCanvasOn(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas() ? canvas : nullptr;
}

}  // namespace

void RectTransform::SetOffsetMin(const Vector2& offset) {
    // The pivot takes its share of the change so that the upper edge stays put: with a pivot of
    // 0.5, raising the offset by 10 shrinks the size by 10 and moves the pivot by 5.
    const Vector2 change = offset - OffsetMin();
    SizeDelta -= change;
    AnchoredPosition += change * (Vector2(1.0f) - Pivot);
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - OffsetMax();
    SizeDelta += change;
    AnchoredPosition += change * Pivot;
}

void RectTransform::SetStretch(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& offsetMin,
                               const Vector2& offsetMax) {
    AnchorMin = anchorMin;
    AnchorMax = anchorMax;
    // Each setter leaves the opposite edge where it is, so the second call does not undo the
    // first.
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent, const RectTransform& child,
                                    const Vector2& localScale) {
    const Vector2 parentSize = parent.Local.Size();
    const Vector2 anchorLow = parent.Local.Min + child.AnchorMin * parentSize;
    const Vector2 anchorHigh = parent.Local.Min + child.AnchorMax * parentSize;
    const Vector2 size = anchorHigh - anchorLow + child.SizeDelta;
    // On one axis, a parent from 0 to 400, anchors 0.25 and 0.75, a size delta of -20, a pivot of
    // 0.5 and an anchored position of 10 give size 180 and pivot 210, so the edges fall at 120 and
    // 300.
    const Vector2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * child.Pivot + child.AnchoredPosition;
    RectFrame frame;
    frame.Origin = parent.ToCanvas(pivotInParent);
    frame.Scale = parent.Scale * localScale;
    frame.Local = {-child.Pivot * size, (Vector2(1.0f) - child.Pivot) * size};
    return frame;
}

RectFrame RectTransform::Frame() const {
    // A root canvas dictates the frame of its own object, whose anchors and offsets are then not
    // used.
    if (const Canvas* canvas = RootCanvasOn(*GetGameObject())) return canvas->RootFrame();
    return ChildFrame(ParentFrame(), *this, ScaleOf(*GetTransform()));
}

RectFrame RectTransform::ParentFrame() const {
    for (const Transform* node = GetTransform()->Parent(); node; node = node->Parent()) {
        const GameObject& object = *node->GetGameObject();
        // Asked before the canvas because Frame itself checks for a root canvas on that object.
        // Ancestors with neither are passed over, their scale included.
        if (const auto* rect = object.GetComponent<RectTransform>()) return rect->Frame();
        if (const Canvas* canvas = RootCanvasOn(object)) return canvas->RootFrame();
    }
    return Canvas::ScreenFrame();
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* node = GetTransform(); node; node = node->Parent()) {
        Canvas* canvas = node->GetGameObject()->GetComponent<Canvas>();
        if (canvas && canvas->IsActiveAndEnabled()) found = canvas;
    }
    return found;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect rect = ScreenRect();
    // The order is lower left, upper left, upper right, lower right.
    const std::array<Vector2, 4> corners = {rect.Min, Vector2(rect.Min.x, rect.Max.y), rect.Max,
                                            Vector2(rect.Max.x, rect.Min.y)};
    const Canvas* canvas = GetCanvas();
    std::array<Vector3, 4> world;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 point(corners[i], 0.0f);
        // Without a canvas the corners stay as they are, as on a screen-space one.
        world[i] = canvas && !canvas->IsScreenSpace() ? canvas->GetTransform()->TransformPoint(point) : point;
    }
    return world;
}

}  // namespace engine
