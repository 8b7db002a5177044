#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class Sprite;

// Textures made once and kept: material patterns by name, sprites by asset (a sprite's texture
// goes when the sprite is gone), and plain white for untextured draws.
class TextureCache {
public:
    TextureCache();

    const Texture& White() const { return *_white; }
    // White, after one warning, for a name no pattern has.
    const Texture& Pattern(std::string_view name);
    const Texture& ForSprite(const std::shared_ptr<const Sprite>& sprite);
    // Drops the textures of sprites nobody holds any more.
    void ForgetUnused();
    int Count() const { return static_cast<int>(_patterns.size() + _sprites.size()); }

private:
    struct SpriteEntry {
        std::weak_ptr<const engine::Sprite> Sprite;
        std::unique_ptr<engine::Texture> Texture;
    };

    std::unique_ptr<Texture> _white;
    std::unordered_map<std::string, std::unique_ptr<Texture>> _patterns;
    std::unordered_map<const Sprite*, SpriteEntry> _sprites;
};

}  // namespace engine
