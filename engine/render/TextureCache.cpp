/*
 * Builds textures on first request and hands out references to the ones it owns. Patterns stay for
 * the cache's lifetime, while sprite entries are keyed by address and watch their sprite through a
 * weak pointer, so the cache doesn't keep sprites alive.
 */
#include "engine/render/TextureCache.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/TexturePatterns.h"

namespace engine {

TextureCache::TextureCache() {
    const std::array<uint8_t, 4> white{255, 255, 255, 255};
    _white = std::make_unique<Texture>(1, 1, Texture::Format::Rgba, white, true);
}

const Texture& TextureCache::Pattern(std::string_view name) {
    if (name.empty()) return *_white;
    auto found = _patterns.find(std::string(name));
    // A stored null marks a name already found unknown, so it is neither generated nor warned
    // about again.
    if (found != _patterns.end()) return found->second ? *found->second : *_white;
    std::unique_ptr<Texture> texture;
    if (const auto image = TexturePatterns::Generate(name)) {
        texture = std::make_unique<Texture>(*image);
    } else {
        Log::Warning("no texture pattern named '" + std::string(name) + "'; drawing it plain");
    }
    const Texture* result = texture ? texture.get() : _white.get();
    _patterns.emplace(std::string(name), std::move(texture));
    return *result;
}

const Texture& TextureCache::ForSprite(const std::shared_ptr<const Sprite>& sprite) {
    SpriteEntry& entry = _sprites[sprite.get()];
    // A new sprite may live where a freed one was.
    if (!entry.Texture || entry.Sprite.expired()) {
        entry.Sprite = sprite;
        entry.Texture = std::make_unique<Texture>(sprite->Width(), sprite->Height(), Texture::Format::Rgba,
                                                  sprite->Pixels(), false);
    }
    return *entry.Texture;
}

void TextureCache::ForgetUnused() {
    // This destroys the textures too, so references from ForSprite end here once their sprite has
    // gone.
    std::erase_if(_sprites, [](const auto& entry) { return entry.second.Sprite.expired(); });
}

}  // namespace engine
