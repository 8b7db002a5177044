#include "engine/render/Renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Environment.h"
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
#include "engine/render/ShadowMap.h"
#include "engine/render/SkyPass.h"
#include "engine/render/StaticShadows.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace engine {
namespace {

// The GL driver takes storage for each frame's commands and frees it once the frame is drawn. With
// the C library's defaults the freed top of the heap goes back to the system and comes back as
// fresh pages, each faulted in on first touch, every frame: a fifth of the renderer's time on the
// game thread. The heap keeps what it freed instead, and mid-sized blocks come from it rather than
// from their own mappings.
void KeepFreedStorage() {
#ifdef __GLIBC__
    constexpr int TRIM_THRESHOLD = 512 << 20;
    constexpr int TOP_PAD = 16 << 20;
    constexpr int MAPPED_FROM = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
    mallopt(M_TOP_PAD, TOP_PAD);
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM);
#endif
}

}  // namespace

Renderer::Renderer(Engine& engine)
    : _engine(engine),
      _target(std::make_unique<RenderTarget>()),
      _world(std::make_unique<RenderTarget>()),
      _meshes(std::make_unique<MeshCache>()),
      _textures(std::make_unique<TextureCache>()),
      _font(std::make_unique<FontAtlas>()),
      _batch(std::make_unique<QuadBatch>(*_font, _stats)),
      _meshPass(std::make_unique<MeshPass>(*_meshes, _stats)),
      _sky(std::make_unique<SkyPass>()),
      _shadows(std::make_unique<ShadowMap>(ShadowMap::SIZE, false)),
      _standing(std::make_unique<StaticShadows>()),
      _billboards(std::make_unique<BillboardPass>(*_batch, *_textures)),
      _ui(std::make_unique<UiRenderer>(*_batch, *_textures, *_font)),
      _advert(std::make_unique<HouseAdvertOverlay>(*_batch, *_font)) {
    KeepFreedStorage();
}

Renderer::~Renderer() {
    ReleaseGraphics();
}

void Renderer::ReleaseGraphics() {
    _advert.reset();
    _ui.reset();
    _billboards.reset();
    _standing.reset();
    _shadows.reset();
    _sky.reset();
    _meshPass.reset();
    _batch.reset();
    _font.reset();
    _textures.reset();
    _meshes.reset();
    _world.reset();
    _target.reset();
}

void Renderer::Present(int width, int height) const {
    if (_target && _kept) _target->Present(width, height);
}

RgbaImage Renderer::Screenshot() const {
    if (!_target) return RgbaImage();
    return _kept ? _target->ReadPixels() : RenderTarget::ReadWindow(_frameWidth, _frameHeight);
}

const std::vector<Rect>& Renderer::ShownLabels() const {
    static const std::vector<Rect> NONE;
    return _ui ? _ui->ShownLabels() : NONE;
}

void Renderer::Render() {
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (width <= 0 || height <= 0 || !_target) return;  // minimised (nothing to see) or released
    const double started = ThreadCpuMilliseconds();
    _stats.Reset();
    // A scale that is not a number would make an empty frame: it draws at full scale.
    const float scale =
        std::isfinite(_settings.RenderScale) ? std::clamp(_settings.RenderScale, 0.25f, 1.0f) : 1.0f;
    _kept = _settings.KeepFrame;
    _scaled = scale < 1.0f;
    _frameWidth = width;
    _frameHeight = height;
    _stats.WorldWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    _stats.WorldHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Front faces wind clockwise in our left-handed world, and stay clockwise on screen.
    glFrontFace(GL_CW);
    _contents.Collect();
    _meshPass->Prepare(_contents.Meshes);
    const std::vector<Camera*> cameras = Camera::AllByDepth();
    DrawShadows(cameras);
    if (_scaled) {
        _world->BindForDrawing(_stats.WorldWidth, _stats.WorldHeight);
    } else {
        BindFrame();
    }
    // The first camera's clear (or its sky) covers the frame; only a frame without one is cleared here.
    if (cameras.empty() || cameras.front()->ClearFlags != CameraClearFlags::Colour) {
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) DrawCamera(*camera);
    // A world drawn small is stretched onto the frame (the one copy a scaled frame needs anyway),
    // and the labels and screen's canvases go on top at the window's pixels, so they stay sharp.
    if (_scaled) {
        BindFrame();
        _world->CopyTo(_kept ? _target->Framebuffer() : 0, _frameWidth, _frameHeight);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _ui->DrawWorldLabels(width, height);
    glDepthMask(GL_TRUE);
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

void Renderer::BindFrame() {
    if (_kept) {
        _target->BindForDrawing(_frameWidth, _frameHeight);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, _frameWidth, _frameHeight);
    }
}

void Renderer::DrawShadows(const std::vector<Camera*>& cameras) {
    _shadowStrength = 0.0f;
    const Environment* air = _contents.Air;
    if (!air || air->ShadowDistance <= 0.0f || air->ShadowStrength <= 0.0f) return;
    // The world camera: the first that clears, which the weapon cameras draw over.
    const auto world = std::find_if(cameras.begin(), cameras.end(), [](const Camera* camera) {
        return camera->ClearFlags == CameraClearFlags::Colour && camera->GetGameObject()->ActiveInHierarchy();
    });
    if (world == cameras.end()) return;
    const CameraView view = CameraView::Of(**world);
    const LightSetup lights = LightSetup::Choose(_contents.Lights, view.Position);
    if (glm::length(lights.SunColour) <= 0.0f) return;
    // The frame's square places the kept depth of what stands still, over which what moves is
    // drawn each frame.
    _shadows->Fit(view, lights.SunDirection, air->ShadowDistance);
    _meshPass->GatherCasters(view, _casters);
    _standing->Update(view, *_shadows, lights.SunDirection, _casters, *_meshPass);
    _stats.CastersKept = static_cast<int>(_standing->Held());
    const Vector3 sweep = glm::normalize(lights.SunDirection) * ShadowMap::CASTER_REACH;
    _stats.CastersDrawn += _standing->DrawMoving(view, sweep, _casters, *_meshPass);
    _shadowStrength = air->ShadowStrength;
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
    const Environment* air = _contents.Air;
    const bool clears = camera.ClearFlags == CameraClearFlags::Colour;
    // A sky paints every pixel no surface covers, so the colour needs no clearing under it.
    const bool sky = clears && air;
    glDepthMask(GL_TRUE);
    if (clears && !sky) {
        const Color& background = camera.BackgroundColor;
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        // Nothing uses the stencil; clearing it with the depth lets the driver fill both at once
        // instead of keeping the stencil bits of every pixel.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    const LightSetup lights = LightSetup::Choose(_contents.Lights, view.Position, &view);
    SurfaceLight surface;
    if (air) {
        surface.Ambient = air->Ambient;
        surface.GroundBounce = Color(Vector3(air->Ambient) * 0.55f + Vector3(air->SkyGround) * 0.15f, 1.0f);
        surface.FogColour = air->FogColour;
        surface.FogDensity = air->FogDensity;
    } else {
        surface.Ambient = _settings.Ambient;
        surface.GroundBounce = Color(Vector3(_settings.Ambient) * 0.7f, 1.0f);
        surface.FogColour = _settings.FogUsesBackground ? camera.BackgroundColor : _settings.FogColour;
        surface.FogDensity = _settings.FogDensity;
    }
    if (_shadowStrength > 0.0f && clears) {
        surface.WorldToShadow = _standing->WorldToShadow();
        surface.ShadowStrength = _shadowStrength;
        surface.ShadowSquare = _standing->SquareOf(*_shadows, surface.ShadowEnd);
        surface.ShadowDepthScale = _standing->DepthScaleFrom(*_shadows);
        _standing->Bind(1);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    _meshPass->Draw(view, lights, surface);
    if (sky) {
        _sky->Draw(view, *air, -lights.SunDirection);
        _stats.CountDraw(1);
    }

    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _billboards->DrawAlpha(view, _contents.Sprites, _contents.Particles);
    _billboards->DrawAdditive(view, _contents.Particles);
    _ui->PlaceWorldCanvases(view, Screen::Width(), Screen::Height());
    glDepthMask(GL_TRUE);
}

}  // namespace engine
