#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class MeshPass;
struct CameraView;

// The sun's depth of what stands still, kept between frames in a square twice the frame map's
// size at the same texel size, and sampled beside each frame's map, which then holds only what
// moves. A caster counts as standing once its pose, mesh and shadow have not changed for
// SETTLE_FRAMES frames. The kept depth is drawn anew when one of the casters in it moves or goes,
// when the sun turns, when the frame's square leaves the kept one, and (at most once per
// SETTLE_FRAMES frames) to take in casters that have come to rest.
class StaticShadows {
public:
    static constexpr int SETTLE_FRAMES = 120;

    StaticShadows();
    ~StaticShadows();
    StaticShadows(const StaticShadows&) = delete;
    StaticShadows& operator=(const StaticShadows&) = delete;

    // Brings the kept depth up to date for the frame map `frame` (already fitted) and leaves in
    // `casters` only those it does not hold: the ones the frame must draw itself.
    void Update(const CameraView& viewer, const ShadowMap& frame, const Vector3& sunDirection,
                std::vector<ShadowCaster>& casters, MeshPass& pass);
    // Binds the kept depth to a texture unit for the lit pass to sample.
    void Bind(int unit) const { _map.Bind(unit); }
    // From world to the kept map's texture space with depth.
    const Matrix4& WorldToShadow() const { return _map.WorldToShadow(); }
    // A depth offset in the frame map's units times this is the same distance in the kept map's.
    float DepthScaleFrom(const ShadowMap& frame) const { return frame.DepthRange() / _map.DepthRange(); }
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

    ShadowMap _map;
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
