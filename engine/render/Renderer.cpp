#include "engine/render/Renderer.h"

#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/render/BillboardPass.h"
#include "engine/render/CameraView.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/HouseAdvertOverlay.h"
#include "engine/render/LightSetup.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshPass.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace engine {

Renderer::Renderer(Engine& engine)
    : _engine(engine),
      _target(std::make_unique<RenderTarget>()),
      _meshes(std::make_unique<MeshCache>()),
      _textures(std::make_unique<TextureCache>()),
      _font(std::make_unique<FontAtlas>()),
      _batch(std::make_unique<QuadBatch>(*_font, _stats)),
      _meshPass(std::make_unique<MeshPass>(*_meshes, *_textures, _stats)),
      _billboards(std::make_unique<BillboardPass>(*_batch, *_textures)),
      _ui(std::make_unique<UiRenderer>(*_batch, *_textures, *_font)),
      _advert(std::make_unique<HouseAdvertOverlay>(*_batch, *_font)) {}

Renderer::~Renderer() {
    ReleaseGraphics();
}

void Renderer::ReleaseGraphics() {
    _advert.reset();
    _ui.reset();
    _billboards.reset();
    _meshPass.reset();
    _batch.reset();
    _font.reset();
    _textures.reset();
    _meshes.reset();
    _target.reset();
}

void Renderer::Present(int width, int height) const {
    if (_target) _target->Present(width, height);
}

RgbaImage Renderer::Screenshot() const {
    return _target ? _target->ReadPixels() : RgbaImage();
}

void Renderer::Render() {
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (width <= 0 || height <= 0 || !_target) return;  // minimised (nothing to see) or released
    const double started = ThreadCpuMilliseconds();
    _stats.Reset();
    _target->BindForDrawing(width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Front faces wind clockwise in our left-handed world, and stay clockwise on screen.
    glFrontFace(GL_CW);

    _contents.Collect(_engine);
    for (const Camera* camera : Camera::AllByDepth()) DrawCamera(*camera);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    _ui->DrawScreenCanvases(width, height);
    if (auto* adverts = _engine.GetModule<LocalAdvertService>()) {
        _advert->HandleInput(*adverts, width, height);
        _advert->Draw(*adverts, width, height);
    }
    glBindVertexArray(0);
    _meshes->ForgetUnused();
    _textures->ForgetUnused();
    _stats.CpuMilliseconds = ThreadCpuMilliseconds() - started;
}

double Renderer::ThreadCpuMilliseconds() {
    // The thread's own processor time: what the renderer and the driver's front end cost on the
    // game's thread, without the waits for the rasteriser's workers.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

void Renderer::DrawCamera(const Camera& camera) {
    if (!camera.GetGameObject()->ActiveInHierarchy()) return;
    const CameraView view = CameraView::Of(camera);
    glDepthMask(GL_TRUE);
    if (camera.ClearFlags == CameraClearFlags::Colour) {
        const Color& background = camera.BackgroundColor;
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const LightSetup lights = LightSetup::Choose(_contents.Lights, view.Position);
    const Color fog = _settings.FogUsesBackground ? camera.BackgroundColor : _settings.FogColour;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    _meshPass->Draw(view, _contents.Meshes, lights, _settings, fog);

    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _billboards->DrawAlpha(view, _contents.Sprites, _contents.Particles);
    _ui->DrawWorldCanvases(view);
    _billboards->DrawAdditive(view, _contents.Particles);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
