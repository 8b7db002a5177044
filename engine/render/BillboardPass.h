#pragma once

#include <utility>
#include <vector>

namespace engine {

class ParticleSystem;
struct Particle;
class QuadBatch;
class SpriteRenderer;
class TextureCache;
struct CameraView;

// Sprites and particles as quads facing the camera, tested against the depth of the world but
// not writing it. Alpha-blended ones first, farthest first (a near smoke cloud covers a far one),
// then the additive ones (flashes, fire, sparks) on top, whose order does not matter.
class BillboardPass {
public:
    BillboardPass(QuadBatch& batch, TextureCache& textures) : _batch(batch), _textures(textures) {}

    void DrawAlpha(const CameraView& view, const std::vector<const SpriteRenderer*>& sprites,
                   const std::vector<const ParticleSystem*>& particles);
    void DrawAdditive(const CameraView& view, const std::vector<const ParticleSystem*>& particles);

private:
    void DrawParticles(const CameraView& view, const ParticleSystem& system);
    void DrawParticle(const CameraView& view, const ParticleSystem& system, const Particle& particle);

    QuadBatch& _batch;
    TextureCache& _textures;
    // Scratch lists kept between frames: (distance, system) and (depth, particle index).
    std::vector<std::pair<float, const ParticleSystem*>> _systemOrder;
    std::vector<std::pair<float, int>> _particleOrder;
};

}  // namespace engine
