/*
 * Turns sprites and particles into camera-facing quads and feeds them to a batch, one blend mode
 * per pass. Each pass begins the batch, sets an image before the quads that use it, and flushes at
 * the end. In the alpha pass sprites go first in the order given, then whole particle systems from
 * far to near, with the particles inside each sorted again by depth. Objects on layers the camera
 * does not draw are skipped.
 */
#include "engine/render/BillboardPass.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// Corners run bottom left, top left, top right, bottom right as the camera sees them. Streak keeps
// the same order, with the flight as its right axis.
std::array<Vector3, 4> Facing(const CameraView& view, const Vector3& centre, float halfWidth,
                              float halfHeight) {
    const Vector3 right = view.Right * halfWidth;
    const Vector3 up = view.Up * halfHeight;
    return {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
}

// A quad facing the camera turned by `spin` radians about the view axis.
std::array<Vector3, 4> Turned(const CameraView& view, const Vector3& centre, float half, float spin) {
    // Both turned axes already carry the half size. Spin 0 leaves them along Right and Up; a
    // quarter turn makes them Up and minus Right.
    const float c = std::cos(spin) * half;
    const float s = std::sin(spin) * half;
    const Vector3 right = view.Right * c + view.Up * s;
    const Vector3 up = view.Up * c - view.Right * s;
    return {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
}

// A streak from where the particle was `seconds` ago to where it is, as wide as the particle,
// turned about its flight to face the camera. Slow particles stay round.
std::optional<std::array<Vector3, 4>> Streak(const CameraView& view, const Particle& particle,
                                             float seconds) {
    const Vector3 flight = particle.Velocity * seconds;
    const float length = glm::length(flight);
    const float half = particle.Size * 0.5f;
    // With Size 0.2 and 0.05 seconds, a speed of 10 gives a length of 0.5 and a streak; a speed of
    // 2 gives 0.1, shorter than the particle, and the caller draws it round.
    if (length < particle.Size) return std::nullopt;
    const Vector3 along = flight / length;
    // Perpendicular to both the flight and the line of sight, which turns the flat side to the
    // camera. A particle flying straight along that line gives a cross product near zero, which
    // has no usable direction, so it too is drawn round.
    Vector3 side = glm::cross(along, particle.Position - view.Position);
    if (glm::length(side) < 1e-5f) return std::nullopt;
    side = glm::normalize(side) * half;
    // Both ends reach half a size further, so a flight of 0.5 at Size 0.2 spans 0.7 in all.
    const Vector3 head = particle.Position + along * half;
    const Vector3 tail = particle.Position - flight - along * half;
    return std::array<Vector3, 4>{tail - side, tail + side, head + side, head - side};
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
        // World units per sprite pixel: 64 pixels at 32 per unit and scale 1 give a half width of
        // 0.5 / 32 * 64 = 1, so a quad 2 units wide.
        const float unit = 1.0f / sprite->SpriteAsset->PixelsPerUnit();
        _batch.SetImage(_textures.ForSprite(sprite->SpriteAsset));
        _batch.Quad(Facing(view, transform->Position(),
                           0.5f * unit * static_cast<float>(sprite->SpriteAsset->Width()) * scale.x,
                           0.5f * unit * static_cast<float>(sprite->SpriteAsset->Height()) * scale.y),
                    SPRITE_UV, sprite->Colour, QuadMode::Image);
    }
    _systemOrder.clear();
    for (const ParticleSystem* system : particles) {
        if (system->Blend != ParticleBlend::Alpha) continue;
        const Vector3 offset = system->GetTransform()->Position() - view.Position;
        // The squared distance sorts the same as the distance and needs no square root.
        _systemOrder.emplace_back(glm::dot(offset, offset), system);
    }
    std::sort(_systemOrder.begin(), _systemOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, system] : _systemOrder) DrawParticles(view, *system);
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
    _batch.SetImage(_textures.Pattern(system.Shape == ParticleShape::Puff ? "puff" : "glow"));
    const std::span<const Particle> all = system.Particles();
    if (system.Blend == ParticleBlend::Additive) {
        for (const Particle& particle : all) DrawParticle(view, system, particle);
        return;
    }
    // The sort key is depth along the view direction. Indices are sorted because the particles
    // themselves are read-only here.
    _particleOrder.clear();
    for (size_t i = 0; i < all.size(); ++i)
        _particleOrder.emplace_back(glm::dot(all[i].Position - view.Position, view.Forward),
                                    static_cast<int>(i));
    std::sort(_particleOrder.begin(), _particleOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, index] : _particleOrder)
        DrawParticle(view, system, all[static_cast<size_t>(index)]);
}

void BillboardPass::DrawParticle(const CameraView& view, const ParticleSystem& system,
                                 const Particle& particle) {
    if (system.Stretch > 0.0f) {
        // A particle without a streak falls through to the round quad below, the only one that
        // uses its spin.
        if (const auto streak = Streak(view, particle, system.Stretch)) {
            _batch.Quad(*streak, WHOLE_UV, particle.Colour, QuadMode::Image);
            return;
        }
    }
    _batch.Quad(Turned(view, particle.Position, particle.Size * 0.5f, particle.Spin), WHOLE_UV,
                particle.Colour, QuadMode::Image);
}

}  // namespace engine
