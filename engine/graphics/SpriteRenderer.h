#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/graphics/Sprite.h"

namespace engine {

// Draws a sprite as a quad in its object's plane, tinted by Colour.
class SpriteRenderer : public Behaviour {
public:
    bool OnlyDraws() const override { return true; }

    std::shared_ptr<const Sprite> SpriteAsset;
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
