/*
 * Splits the frame's shadow casters into resting ones, drawn once into _map, and moving ones,
 * drawn each frame into _shown over a copy of _map. Update runs first: it tracks how long each
 * caster has been steady, redraws _map when it no longer fits, and removes the held casters from
 * the list. DrawMoving then takes the rest, repairs the texels listed in _dirty and records the
 * new ones for the next frame. Both maps are drawn through _light, so their texels line up.
 */
#include "engine/render/StaticShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshPass.h"

namespace engine {
namespace {

// How often tracks of casters no longer in the scene are dropped.
constexpr uint64_t PRUNE_FRAMES = 600;

}  // namespace

StaticShadows::StaticShadows() : _map(2 * ShadowMap::SIZE), _shown(2 * ShadowMap::SIZE) {}

StaticShadows::~StaticShadows() = default;

void StaticShadows::Update(const CameraView& viewer, const ShadowMap& frame, const Vector3& sunDirection,
                           std::vector<ShadowCaster>& casters, MeshPass& pass) {
    ++_frame;
    const Vector3 sun = glm::normalize(sunDirection);
    // _valid is tested first because the other values mean nothing before the first redraw. Covers
    // comes last, as it relies on both squares having the same texel size.
    bool stale = !_valid || sun != _sun || frame.Texel() != _frameTexel || !Covers(frame);
    bool resting = false;
    size_t heldSeen = 0;
    // Pointers to unordered_map values survive insertions and the erasing of other entries. Both
    // prunes below spare tracks seen this frame, so these stay valid.
    std::vector<Track*> tracks;
    tracks.reserve(casters.size());
    for (const ShadowCaster& caster : casters) {
        const uint64_t stamp = caster.Renderer->GetTransform()->WorldChangeStamp();
        auto [found, added] =
            _tracks.try_emplace(caster.Renderer, Track{stamp, caster.Mesh, _frame, _frame, false});
        Track& track = found->second;
        // Starting the track over also clears Held, so a held caster that changed drops out of
        // heldSeen and forces a redraw.
        if (!added && (track.Stamp != stamp || track.Mesh != caster.Mesh)) {
            track = Track{stamp, caster.Mesh, _frame, _frame, false};
        }
        track.SeenFrame = _frame;
        heldSeen += track.Held ? 1 : 0;
        // A caster steady since frame 10 counts as resting from frame 130.
        resting = resting || (!track.Held && _frame - track.SteadySince >= SETTLE_FRAMES);
        tracks.push_back(&track);
    }
    // A held caster that moved, went or stopped casting is missing from the count: its kept shadow
    // must go at once.
    stale = stale || heldSeen != _held || (resting && _frame - _drawnFrame >= SETTLE_FRAMES);
    if (stale) {
        Redraw(viewer, frame, sun, casters, pass);
    } else if (_frame % PRUNE_FRAMES == 0) {
        // Redraw prunes by itself, so this is for long stretches without one.
        std::erase_if(_tracks, [this](const auto& entry) { return entry.second.SeenFrame != _frame; });
    }
    // Compacts in place, keeping the order. Held is read after any redraw, so casters taken in
    // just now already leave the list this frame.
    size_t kept = 0;
    for (size_t i = 0; i < casters.size(); ++i) {
        if (!tracks[i]->Held) casters[kept++] = casters[i];
    }
    casters.resize(kept);
}

void StaticShadows::Redraw(const CameraView& viewer, const ShadowMap& frame, const Vector3& sunDirection,
                           const std::vector<ShadowCaster>& casters, MeshPass& pass) {
    std::erase_if(_tracks, [this](const auto& entry) { return entry.second.SeenFrame != _frame; });
    for (auto& [renderer, track] : _tracks) track.Held = false;
    // Twice the frame's square at its texel size; the depth reaches as far again up and down the
    // light, so any frame square inside it has its depths inside too.
    const float halfExtent = 0.5f * static_cast<float>(_map.Size()) * frame.Texel();
    // With a frame texel of 0.078125 the half extent is 80 metres, the reach 140 and the depth
    // range 280, against 120 for the frame's own square.
    const CameraView light = _map.FitAround(viewer, sunDirection, frame.Centre(), halfExtent,
                                            ShadowMap::CASTER_REACH + halfExtent);
    _settled.clear();
    for (const ShadowCaster& caster : casters) {
        Track& track = _tracks.at(caster.Renderer);
        // A resting caster outside the kept volume stays unheld, so Update leaves it to the frame.
        if (_frame - track.SteadySince < SETTLE_FRAMES || !light.SphereVisible(caster.Centre, caster.Radius))
            continue;
        track.Held = true;
        _settled.push_back(caster);
    }
    _map.BeginDrawing();
    pass.DrawDepth(light, _settled, _map.DepthProgram());
    _light = light;
    // _shown still has the old depth everywhere, so the next DrawMoving must copy the whole map.
    _dirty.assign(1, glm::ivec4(0, 0, _map.Size(), _map.Size()));
    _held = _settled.size();
    // Update passes the direction normalised; its exact comparison and the projection in Covers
    // both depend on that.
    _sun = sunDirection;
    _frameTexel = frame.Texel();
    _drawnFrame = _frame;
    _valid = true;
    ++_redraws;
}

int StaticShadows::DrawMoving(const CameraView& viewer, const Vector3& sweep,
                              const std::vector<ShadowCaster>& moving, MeshPass& pass) {
    _drawing.clear();
    for (const ShadowCaster& caster : moving) {
        if (MeshPass::ShadesView(_light, viewer, sweep, caster)) _drawing.push_back(caster);
    }
    // Not cleared: outside the dirty rectangles last frame's content is still right. The copy must
    // come before the casters, or it would wipe them out.
    _shown.BeginDrawing(false);
    _copy.Draw(_map.DepthTexture(), _map.Size(), _dirty);
    pass.DrawDepth(_light, _drawing, _map.DepthProgram());
    // Replaces _dirty, so it may only run once the copy has used the old rectangles.
    CoveredTexels();
    return static_cast<int>(_drawing.size());
}

void StaticShadows::CoveredTexels() {
    _dirty.clear();
    const float size = static_cast<float>(_map.Size());
    for (const ShadowCaster& caster : _drawing) {
        // The light's projection is orthographic, so w is 1 and no divide is needed. A clip x of
        // 0.25 lands at 0.625 * 2048 = texel 1280.
        const Vector4 clip = _light.ViewProjection * Vector4(caster.Centre, 1.0f);
        const Vector2 centre = (Vector2(clip) * 0.5f + 0.5f) * size;
        // A texel more than the sphere, for the rasteriser's rounding.
        const float reach = caster.Radius / _map.Texel() + 1.0f;
        glm::ivec4 rect(glm::floor(centre - reach), glm::ceil(centre + reach));
        rect = glm::clamp(rect, 0, _map.Size());
        // Clamping leaves a sphere wholly off the map with no width or height, and nothing to
        // restore.
        if (rect.x >= rect.z || rect.y >= rect.w) continue;
        // Joined with every rectangle it meets, until it meets none.
        for (size_t i = 0; i < _dirty.size();) {
            const glm::ivec4& other = _dirty[i];
            // Rectangles that merely touch count as meeting.
            if (rect.x > other.z || other.x > rect.z || rect.y > other.w || other.y > rect.w) {
                ++i;
                continue;
            }
            // (0,0,10,10) and (8,8,20,20) join into (0,0,20,20). The larger rectangle may now meet
            // ones already passed, so the scan starts again from 0.
            rect = glm::ivec4(glm::min(glm::ivec2(rect), glm::ivec2(other)),
                              glm::max(glm::ivec2(rect.z, rect.w), glm::ivec2(other.z, other.w)));
            _dirty[i] = _dirty.back();
            _dirty.pop_back();
            i = 0;
        }
        _dirty.push_back(rect);
    }
}

Vector4 StaticShadows::SquareOf(const ShadowMap& frame, float& depthEnd) const {
    // Both squares look along the same light, so one is the other scaled and moved on each axis.
    const Matrix4 frameToKept = _map.WorldToShadow() * glm::inverse(frame.WorldToShadow());
    // With no rotation between the squares, two opposite corners of the unit cube describe the
    // whole mapping.
    const Vector3 low(frameToKept * Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    const Vector3 high(frameToKept * Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    depthEnd = high.z;
    return {low.x, low.y, high.x, high.y};
}

bool StaticShadows::Covers(const ShadowMap& frame) const {
    const glm::ivec2 offset = Offset(frame);
    // For maps of 2048 and 1024 texels, offsets from 0 to 1024 keep the frame's square inside.
    const int room = _map.Size() - frame.Size();
    if (offset.x < 0 || offset.y < 0 || offset.x > room || offset.y > room) return false;
    // Metres along the light from the kept depth 0 to the frame's. With reaches of 140 and 60
    // around one centre it is 80, and 80 + 120 fits within 280.
    const float start = glm::dot(frame.Eye() - _map.Eye(), _sun);
    return start >= 0.0f && start + frame.DepthRange() <= _map.DepthRange();
}

glm::ivec2 StaticShadows::Offset(const ShadowMap& frame) const {
    const float texel = frame.Texel();
    const Vector3 corner = frame.CentreAcross() - Vector3(0.5f * static_cast<float>(frame.Size()) * texel);
    const Vector3 keptCorner = _map.CentreAcross() - Vector3(0.5f * static_cast<float>(_map.Size()) * texel);
    // Both centres lie on the same texel grid, so the quotient is whole but for float error, which
    // rounding removes and truncation could turn into a texel. A shared centre gives 1024 - 512 =
    // 512.
    return {static_cast<int>(std::lround((corner.x - keptCorner.x) / texel)),
            static_cast<int>(std::lround((corner.y - keptCorner.y) / texel))};
}

}  // namespace engine
