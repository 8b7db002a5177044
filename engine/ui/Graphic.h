#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas over its RectTransform's rectangle. Raycast targets are what the
// event system can hit.
class Graphic : public Behaviour {
public:
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool RaycastTarget = true;

    // The colour's alpha times the canvas groups' opacity.
    float EffectiveAlpha() const;
    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

protected:
    Graphic() = default;
};

}  // namespace engine
