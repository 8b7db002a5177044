#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledList.h"
#include "engine/graphics/Sprite.h"

namespace engine {

// Draws a sprite as a quad in its object's plane, tinted by Colour.
class SpriteRenderer : public Behaviour {
public:
    void OnEnable() override { EnabledList<SpriteRenderer>::Add(this); }
    void OnDisable() override { EnabledList<SpriteRenderer>::Remove(this); }
    void OnDestroy() override { EnabledList<SpriteRenderer>::Remove(this); }
    bool OnlyDraws() const override { return true; }

    std::shared_ptr<const Sprite> SpriteAsset;
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
