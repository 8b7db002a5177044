#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SceneContents.h"
#include "engine/render/ShadowCaster.h"
#include "engine/ui/Rect.h"

namespace engine {

class BillboardPass;
class Camera;
class Engine;
class FontAtlas;
class HouseAdvertOverlay;
class MeshCache;
class MeshPass;
class QuadBatch;
class RenderTarget;
class ShadowMap;
class SkyPass;
class StaticShadows;
class TextureCache;
class UiRenderer;

// The forward renderer, at the frame's render step: the sun's shadow map first, then every
// enabled camera by depth (clearing colour or only depth, drawing the layers of its mask) sees
// the meshes lit by the sun and the nearest point lights with shadows and distance fog, the
// scene's sky behind them, then sprites and particles, and places the labels of world canvases;
// the labels, the screen canvases and the house advert go on top of every camera. Below full
// render scale the world is drawn into a smaller buffer and stretched onto the window's pixels
// before the labels and screen canvases, so those stay sharp. Asked to keep frames, the finished frame is
// held in a buffer that Present copies onto the window; otherwise it goes straight to the window. Needs a
// current OpenGL 3.3 or GLES 3.0 context for its whole life.
class Renderer final : public EngineModule {
public:
    // Throws std::runtime_error when the shaders or the default font cannot be made.
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render() override;
    // Copies the last frame to the window's surface (its drawable size in pixels).
    void Present(int width, int height) const;
    // The last frame, rows from the top; empty before the first frame. Drawn straight to the
    // window, it reads the window's back buffer, which only offscreen surfaces keep after Present.
    RgbaImage Screenshot() const;
    // Where the last frame's cameras put their world labels on the screen, in pixels from the lower left.
    const std::vector<Rect>& ShownLabels() const;
    // Frees every GL object while the context still exists; the renderer draws nothing after.
    // The window calls it before its context goes, since the engine owning the renderer may
    // outlive the window.
    void ReleaseGraphics();

    const RenderStats& Stats() const { return _stats; }
    RenderSettings& Settings() { return _settings; }

private:
    static double ThreadCpuMilliseconds();
    void DrawCamera(const Camera& camera);
    void DrawShadows(const std::vector<Camera*>& cameras);
    // Binds where the finished frame goes, at the window's size.
    void BindFrame();

    Engine& _engine;
    RenderSettings _settings;
    RenderStats _stats;
    // The finished frame when kept, and the world below full scale.
    std::unique_ptr<RenderTarget> _target;
    std::unique_ptr<RenderTarget> _world;
    SceneContents _contents;
    std::unique_ptr<MeshCache> _meshes;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<FontAtlas> _font;
    std::unique_ptr<QuadBatch> _batch;
    std::unique_ptr<MeshPass> _meshPass;
    std::unique_ptr<SkyPass> _sky;
    std::unique_ptr<ShadowMap> _shadows;
    std::unique_ptr<StaticShadows> _standing;
    std::vector<ShadowCaster> _casters;
    float _shadowStrength = 0.0f;
    bool _kept = false;
    bool _scaled = false;
    int _frameWidth = 0;
    int _frameHeight = 0;
    std::unique_ptr<BillboardPass> _billboards;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<HouseAdvertOverlay> _advert;
};

}  // namespace engine
