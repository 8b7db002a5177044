#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectFrame.h"

namespace engine {

class Canvas;

// The layout of a UI element inside its parent's rectangle. The anchors mark a region of the
// parent (fractions 0..1); the element is that region grown by SizeDelta, with its pivot placed
// AnchoredPosition away from the anchors' point at the pivot. The object's local scale (x, y)
// scales the element and its children around the pivot. Objects without a RectTransform pass
// their parent's rectangle through to their children.
class RectTransform : public Component {
public:
    Vector2 AnchorMin{0.5f};
    Vector2 AnchorMax{0.5f};
    Vector2 Pivot{0.5f};
    Vector2 AnchoredPosition{0.0f};
    Vector2 SizeDelta{100.0f, 100.0f};

    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to
    // the upper-right anchor. Setting one keeps the opposite corner where it is.
    Vector2 OffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
    Vector2 OffsetMax() const { return AnchoredPosition + SizeDelta * (Vector2(1.0f) - Pivot); }
    void SetOffsetMin(const Vector2& offset);
    void SetOffsetMax(const Vector2& offset);
    // Anchors and offsets at once: stretches between the anchors, inset by the offsets.
    void SetStretch(const Vector2& anchorMin, const Vector2& anchorMax,
                    const Vector2& offsetMin = Vector2(0.0f), const Vector2& offsetMax = Vector2(0.0f));

    // The element's rectangle in its own units, relative to its pivot.
    Rect LocalRect() const { return Frame().Local; }
    // The rectangle on its canvas: screen pixels on a screen-space canvas.
    Rect ScreenRect() const { return Frame().Resolved(); }
    // Lower-left, upper-left, upper-right, lower-right in world space (a screen-space canvas'
    // world is its pixels at z = 0).
    std::array<Vector3, 4> WorldCorners() const;

    RectFrame Frame() const;
    // The frame this element is laid out in: its nearest parent rectangle, its root canvas, or
    // the whole screen.
    RectFrame ParentFrame() const;
    // The outermost enabled canvas above (or on) this element's object, or nullptr.
    Canvas* GetCanvas() const;

    // The frame of `child` inside `parent`, with the child's scale.
    static RectFrame ChildFrame(const RectFrame& parent, const RectTransform& child,
                                const Vector2& localScale);
};

}  // namespace engine
