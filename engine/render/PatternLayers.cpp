/*
 * Keeps the texels of the layers in one growing byte vector on the CPU and mirrors it in a GL
 * array texture. Layer answers from a map of names; an unseen name has its image generated,
 * resampled, appended to the vector and uploaded along with the earlier layers. Bind has to follow
 * any Layer call that adds one, since Upload replaces the texture name.
 */
#include "engine/render/PatternLayers.h"

#include "engine/core/Log.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/TexturePatterns.h"

namespace engine {

PatternLayers::PatternLayers() : _pixels(LAYER_BYTES, 255) {
    Upload();
}

PatternLayers::~PatternLayers() {
    glDeleteTextures(1, &_id);
}

int PatternLayers::Layer(std::string_view name) {
    if (name.empty()) return 0;
    // The name is entered with 0 before its image is made, so a name that fails stays mapped to
    // plain white and later calls return early without generating or warning again.
    const auto [found, added] = _layers.try_emplace(std::string(name), 0);
    if (!added) return found->second;
    const auto image = TexturePatterns::Generate(name);
    if (!image || image->Width <= 0 || image->Height <= 0) {
        Log::Warning("no texture pattern named '" + std::string(name) + "'; drawing it plain");
        return 0;
    }
    // Nearest texel: the patterns are made at the layer size, and tile either way.
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Integer division rounds down and keeps the source inside the image: at width 64, x =
            // 127 reads column 127 * 64 / 128 = 63.
            const size_t from = (static_cast<size_t>(y * image->Height / SIZE) * image->Width +
                                 static_cast<size_t>(x * image->Width / SIZE)) *
                                4;
            _pixels.insert(_pixels.end(), image->Pixels.begin() + static_cast<std::ptrdiff_t>(from),
                           image->Pixels.begin() + static_cast<std::ptrdiff_t>(from + 4));
        }
    }
    found->second = Count() - 1;
    Upload();
    return found->second;
}

void PatternLayers::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, _id);
}

void PatternLayers::Upload() {
    // A new texture rather than new storage in the old one: draws already sent keep theirs.
    glDeleteTextures(1, &_id);
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, SIZE, SIZE, Count(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 _pixels.data());
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The smaller levels are computed from level 0, so its texels must be uploaded first.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

}  // namespace engine
