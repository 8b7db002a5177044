#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/CameraView.h"
#include "engine/render/DepthCopy.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class MeshPass;

// The sun's depth of what stands still, kept between frames in a square twice the frame's square
// at the same texel size, and the map the lit pass reads: a copy of it with what moves drawn over
// it each frame, so a lit pixel makes one lookup. Each frame puts the kept depth back only where
// the last frame's moving casters were. A caster counts as standing once its pose, mesh and shadow
// have not changed for SETTLE_FRAMES frames. The kept depth is drawn anew when one of the casters
// in it moves or goes, when the sun turns, when the frame's square leaves the kept one, and (at
// most once per SETTLE_FRAMES frames) to take in casters that have come to rest.
class StaticShadows {
public:
    static constexpr int SETTLE_FRAMES = 120;

    StaticShadows();
    ~StaticShadows();
    StaticShadows(const StaticShadows&) = delete;
    StaticShadows& operator=(const StaticShadows&) = delete;

    // Brings the kept depth up to date for the frame's square `frame` (already fitted) and leaves
    // in `casters` only those it does not hold: the ones the frame must draw itself.
    void Update(const CameraView& viewer, const ShadowMap& frame, const Vector3& sunDirection,
                std::vector<ShadowCaster>& casters, MeshPass& pass);
    // Draws over the kept depth those of `moving` (what Update left) that look big enough to
    // `viewer` and whose shadows, thrown along `sweep`, can fall into what it sees; returns how many.
    int DrawMoving(const CameraView& viewer, const Vector3& sweep, const std::vector<ShadowCaster>& moving,
                   MeshPass& pass);
    // Binds the kept depth with this frame's moving casters to a texture unit for the lit pass.
    void Bind(int unit) const { _shown.Bind(unit); }
    // From world to the kept map's texture space with depth.
    const Matrix4& WorldToShadow() const { return _map.WorldToShadow(); }
    // A depth offset in the frame square's units times this is the same distance in the kept map's.
    float DepthScaleFrom(const ShadowMap& frame) const { return frame.DepthRange() / _map.DepthRange(); }
    // The frame's square in the kept map's texture space: x and y from, then to; and the depth its
    // far end lies at.
    Vector4 SquareOf(const ShadowMap& frame, float& depthEnd) const;
    // How many casters the kept depth holds, and how often it has been drawn.
    size_t Held() const { return _held; }
    uint64_t Redraws() const { return _redraws; }

private:
    struct Track {
        uint64_t Stamp = 0;
        const GpuMesh* Mesh = nullptr;
        uint64_t SteadySince = 0;
        uint64_t SeenFrame = 0;
        bool Held = false;
    };

    // Whether the frame's square, depths included, lies inside the kept one.
    bool Covers(const ShadowMap& frame) const;
    // Texels from the kept square's corner to the frame square's.
    glm::ivec2 Offset(const ShadowMap& frame) const;
    void Redraw(const CameraView& viewer, const ShadowMap& frame, const Vector3& sunDirection,
                const std::vector<ShadowCaster>& casters, MeshPass& pass);

    // The texels the casters in `_drawing` cover, overlapping ones joined.
    void CoveredTexels();

    ShadowMap _map;
    ShadowMap _shown;
    CameraView _light;
    DepthCopy _copy;
    // Where the moving casters drawn last are, to be put back first; the whole map after a redraw.
    std::vector<glm::ivec4> _dirty;
    std::vector<ShadowCaster> _drawing;
    std::unordered_map<const MeshRenderer*, Track> _tracks;
    std::vector<ShadowCaster> _settled;
    uint64_t _frame = 0;
    uint64_t _drawnFrame = 0;
    uint64_t _redraws = 0;
    size_t _held = 0;
    bool _valid = false;
    Vector3 _sun{0.0f};
    float _frameTexel = 0.0f;
};

}  // namespace engine
