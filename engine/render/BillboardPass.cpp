#include "engine/render/BillboardPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/render/CameraView.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

std::array<Vector3, 4> Facing(const CameraView& view, const Vector3& centre, float halfWidth,
                              float halfHeight) {
    const Vector3 right = view.Right * halfWidth;
    const Vector3 up = view.Up * halfHeight;
    return {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
}

// Sprites store their top row first.
const Rect SPRITE_UV{{0.0f, 1.0f}, {1.0f, 0.0f}};
const Rect WHOLE_UV{{0.0f, 0.0f}, {1.0f, 1.0f}};

}  // namespace

void BillboardPass::DrawAlpha(const CameraView& view, const std::vector<const SpriteRenderer*>& sprites,
                              const std::vector<const ParticleSystem*>& particles) {
    _batch.Begin(view.ViewProjection, BlendMode::Alpha);
    for (const SpriteRenderer* sprite : sprites) {
        if (!sprite->SpriteAsset || !view.Source->DrawsLayer(sprite->GetGameObject()->Layer())) continue;
        const Transform* transform = sprite->GetTransform();
        const Vector3 scale = transform->LossyScale();
        const float unit = 1.0f / sprite->SpriteAsset->PixelsPerUnit();
        _batch.SetImage(_textures.ForSprite(sprite->SpriteAsset));
        _batch.Quad(Facing(view, transform->Position(),
                           0.5f * unit * static_cast<float>(sprite->SpriteAsset->Width()) * scale.x,
                           0.5f * unit * static_cast<float>(sprite->SpriteAsset->Height()) * scale.y),
                    SPRITE_UV, sprite->Colour, QuadMode::Image);
    }
    for (const ParticleSystem* system : particles) {
        if (system->Blend == ParticleBlend::Alpha) DrawParticles(view, *system);
    }
    _batch.Flush();
}

void BillboardPass::DrawAdditive(const CameraView& view,
                                 const std::vector<const ParticleSystem*>& particles) {
    _batch.Begin(view.ViewProjection, BlendMode::Additive);
    for (const ParticleSystem* system : particles) {
        if (system->Blend == ParticleBlend::Additive) DrawParticles(view, *system);
    }
    _batch.Flush();
}

void BillboardPass::DrawParticles(const CameraView& view, const ParticleSystem& system) {
    if (system.ParticleCount() == 0 || !view.Source->DrawsLayer(system.GetGameObject()->Layer())) return;
    _batch.SetImage(_textures.Pattern("glow"));
    for (const Particle& particle : system.Particles()) {
        const float half = particle.Size * 0.5f;
        _batch.Quad(Facing(view, particle.Position, half, half), WHOLE_UV, particle.Colour, QuadMode::Image);
    }
}

}  // namespace engine
