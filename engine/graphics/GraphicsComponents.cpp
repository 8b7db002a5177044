/*
 * Tells the registry which names content uses for the graphics components, their fields, enum
 * values and callable methods. One function does it in two steps: it first names the enum values,
 * then describes each component by chaining a name and a member pointer per field. The strings are
 * the contract with content and the pointers are the link to C++, so a member can be renamed while
 * its string stays.
 */
#include "engine/graphics/GraphicsComponents.h"

#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"

namespace engine {

void RegisterGraphicsComponents(Registry& registry) {
    // Values are paired with names one by one, so a new CameraClearFlags value needs a pair here
    // as well as in the enum.
    registry.Enum<CameraClearFlags>(
        {{"Colour", CameraClearFlags::Colour}, {"DepthOnly", CameraClearFlags::DepthOnly}});
    registry.Enum<LightType>({{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    registry.Enum<ParticleBlend>({{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
    registry.Enum<ParticleShape>({{"Glow", ParticleShape::Glow}, {"Puff", ParticleShape::Puff}});
    // The member pointer carries the field's type: Depth is a float, CullingMask a uint32_t and
    // ClearFlags the enum named above.
    registry.Component<Camera>("Camera")
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("Orthographic", &Camera::Orthographic)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("Depth", &Camera::Depth)
        .Field("CullingMask", &Camera::CullingMask)
        .Field("ClearFlags", &Camera::ClearFlags)
        .Field("BackgroundColor", &Camera::BackgroundColor);
    // Color and Vector4 are both aliases of glm::vec4, so by type alone the registry cannot tell
    // these colours from a plain four-part vector.
    registry.Component<Environment>("Environment")
        .Field("SkyZenith", &Environment::SkyZenith)
        .Field("SkyHorizon", &Environment::SkyHorizon)
        .Field("SkyGround", &Environment::SkyGround)
        .Field("SunGlow", &Environment::SunGlow)
        .Field("FogColour", &Environment::FogColour)
        .Field("FogDensity", &Environment::FogDensity)
        .Field("Ambient", &Environment::Ambient)
        .Field("ShadowDistance", &Environment::ShadowDistance)
        .Field("ShadowStrength", &Environment::ShadowStrength);
    // Type starts as Point in the class, so a sun has to set Directional.
    registry.Component<Light>("Light")
        .Field("Type", &Light::Type)
        .Field("Colour", &Light::Colour)
        .Field("Intensity", &Light::Intensity)
        .Field("Range", &Light::Range);
    // Content names the assets plainly: {"Mesh": "mesh:cube", "Material": "material:metal"}.
    registry.Component<MeshRenderer>("MeshRenderer")
        .Field("Mesh", &MeshRenderer::MeshAsset)
        .Field("Material", &MeshRenderer::MaterialAsset)
        .Field("CastShadows", &MeshRenderer::CastShadows)
        .Field("DrawDistance", &MeshRenderer::DrawDistance);
    // Sprite is the short key for SpriteAsset, in the same way as Mesh and Material above.
    registry.Component<SpriteRenderer>("SpriteRenderer")
        .Field("Sprite", &SpriteRenderer::SpriteAsset)
        .Field("Colour", &SpriteRenderer::Colour);
    // Burst, EmissionRate, Duration, Looping, StartLifetime, LifetimeVariation and MaxParticles
    // decide how much particle storage Awake and Play ask for, so a change made during a run
    // affects that request only when Play next starts one. Emit takes a count; Play and Stop take
    // nothing.
    registry.Component<ParticleSystem>("ParticleSystem")
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColour", &ParticleSystem::StartColour)
        .Field("EmissionRate", &ParticleSystem::EmissionRate)
        .Field("Burst", &ParticleSystem::Burst)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("ConeAngle", &ParticleSystem::ConeAngle)
        .Field("GravityModifier", &ParticleSystem::GravityModifier)
        .Field("FadeOut", &ParticleSystem::FadeOut)
        .Field("Blend", &ParticleSystem::Blend)
        .Field("Shape", &ParticleSystem::Shape)
        .Field("ColourOverLifetime", &ParticleSystem::ColourOverLifetime)
        .Field("EndColour", &ParticleSystem::EndColour)
        .Field("EndSizeScale", &ParticleSystem::EndSizeScale)
        .Field("SizeVariation", &ParticleSystem::SizeVariation)
        .Field("SpeedVariation", &ParticleSystem::SpeedVariation)
        .Field("LifetimeVariation", &ParticleSystem::LifetimeVariation)
        .Field("Drag", &ParticleSystem::Drag)
        .Field("SpawnRadius", &ParticleSystem::SpawnRadius)
        .Field("Stretch", &ParticleSystem::Stretch)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Emit", &ParticleSystem::Emit);
}

}  // namespace engine
