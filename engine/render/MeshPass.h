#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Material;
class MeshCache;
class MeshRenderer;
class RenderStats;
class TextureCache;
struct CameraView;
struct LightSetup;

// How the scene lights every surface beyond its lights: ambient from the sky above and the
// ground below, fog, and the sun's shadow map (a strength of 0 for none).
struct SurfaceLight {
    Color Ambient{0.32f, 0.34f, 0.38f, 1.0f};
    Color GroundBounce{0.2f, 0.2f, 0.2f, 1.0f};
    Color FogColour{0.5f, 0.6f, 0.7f, 1.0f};
    float FogDensity = 0.0f;
    Matrix4 WorldToShadow{1.0f};
    float ShadowStrength = 0.0f;
};

// Draws one camera's meshes: opaque ones instanced, one draw per mesh and material, then the
// see-through ones (colour alpha below 1) from far to near with blending. Also draws the depth
// of the opaque lit meshes seen from the sun, one draw per mesh.
class MeshPass {
public:
    MeshPass(MeshCache& meshes, TextureCache& textures, RenderStats& stats);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Draw(const CameraView& view, const std::vector<const MeshRenderer*>& renderers,
              const LightSetup& lights, const SurfaceLight& surface);
    // Into the bound depth target, with the depth program, what `light` sees of the casters.
    void DrawDepth(const CameraView& light, const std::vector<const MeshRenderer*>& renderers,
                   ShaderProgram& depthProgram);

private:
    struct Item {
        const engine::Material* Material;
        const GpuMesh* Mesh;
        MeshInstance Instance;
        float Distance;
    };

    void Gather(const CameraView& view, const std::vector<const MeshRenderer*>& renderers, bool casters);
    void SetScene(const CameraView& view, const LightSetup& lights, const SurfaceLight& surface);
    void UploadInstances();
    // Draws items [first, last) of one mesh and material at instance offset `first`.
    void DrawRun(size_t first, size_t last);
    void SetMaterial(const Material& material);

    MeshCache& _meshes;
    TextureCache& _textures;
    RenderStats& _stats;
    ShaderProgram _program;
    GLuint _instanceBuffer = 0;
    std::shared_ptr<const Material> _fallback;
    const Material* _currentMaterial = nullptr;
    std::vector<Item> _items;
    std::vector<MeshInstance> _instances;
};

}  // namespace engine
