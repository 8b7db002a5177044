#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {
class Sprite;
}

// A map's picture for the menu, drawn from its scene file as seen from above: the ground, every
// solid box, the props, and both teams' spawn points (blue the Commandos, red the Enemy).
class MapPreview {
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 180;

    // `scenePath` is a content path ("scenes/map1.json"); throws ContentError when it cannot be read.
    static std::shared_ptr<const engine::Sprite> Draw(std::string_view scenePath);
    static std::shared_ptr<engine::Sprite> Draw(std::string id, const engine::Json& scene);
};
