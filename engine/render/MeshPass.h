#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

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
struct RenderSettings;

// Draws one camera's meshes: opaque ones instanced, one draw per mesh and material, then the
// see-through ones (colour alpha below 1) from far to near with blending.
class MeshPass {
public:
    MeshPass(MeshCache& meshes, TextureCache& textures, RenderStats& stats);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Draw(const CameraView& view, const std::vector<const MeshRenderer*>& renderers,
              const LightSetup& lights, const RenderSettings& settings, const Color& fogColour);

private:
    struct Item {
        const Material* material;
        const GpuMesh* mesh;
        MeshInstance instance;
        float distance;
    };

    void Gather(const CameraView& view, const std::vector<const MeshRenderer*>& renderers);
    void SetScene(const CameraView& view, const LightSetup& lights, const RenderSettings& settings,
                  const Color& fogColour);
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
