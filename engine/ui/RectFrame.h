#pragma once

#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where a UI rectangle lands on its canvas: the canvas position of its pivot, the scale of its
// units, and the rectangle itself in its own units around the pivot. On a screen-space canvas
// canvas positions are screen pixels (origin bottom left); on a world-space canvas they lie in
// the canvas' plane, before its transform.
struct RectFrame {
    Vector2 Origin{0.0f};
    Vector2 Scale{1.0f};
    Rect Local;

    Rect Resolved() const { return Rect::FromCorners(ToCanvas(Local.Min), ToCanvas(Local.Max)); }
    Vector2 ToCanvas(const Vector2& local) const { return Origin + Scale * local; }
    // A degenerate (zero) scale maps everything to the pivot.
    Vector2 ToLocal(const Vector2& canvasPoint) const {
        if (Scale.x == 0.0f || Scale.y == 0.0f) return Vector2(0.0f);
        return (canvasPoint - Origin) / Scale;
    }
};

}  // namespace engine
