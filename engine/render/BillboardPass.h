#pragma once

#include <vector>

namespace engine {

class ParticleSystem;
class QuadBatch;
class SpriteRenderer;
class TextureCache;
struct CameraView;

// Sprites and particles as quads facing the camera, tested against the depth of the world but
// not writing it. Alpha-blended ones first, then the additive ones (flashes, sparks) on top.
class BillboardPass {
public:
    BillboardPass(QuadBatch& batch, TextureCache& textures) : _batch(batch), _textures(textures) {}

    void DrawAlpha(const CameraView& view, const std::vector<const SpriteRenderer*>& sprites,
                   const std::vector<const ParticleSystem*>& particles);
    void DrawAdditive(const CameraView& view, const std::vector<const ParticleSystem*>& particles);

private:
    void DrawParticles(const CameraView& view, const ParticleSystem& system);

    QuadBatch& _batch;
    TextureCache& _textures;
};

}  // namespace engine
