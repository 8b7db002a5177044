#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/LightPieces.h"
#include "engine/render/PatternLayers.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/StreamBuffer.h"

namespace engine {

class Material;
class MeshCache;
class MeshRenderer;
class RenderStats;
struct CameraView;
struct LightSetup;

// How the scene lights every surface beyond its lights: ambient from the sky above and the
// ground below, fog, and the sun's shadow maps (a strength of 0 for none).
struct SurfaceLight {
    Color Ambient{0.32f, 0.34f, 0.38f, 1.0f};
    Color GroundBounce{0.2f, 0.2f, 0.2f, 1.0f};
    Color FogColour{0.5f, 0.6f, 0.7f, 1.0f};
    float FogDensity = 0.0f;
    Matrix4 WorldToShadow{1.0f};
    float ShadowStrength = 0.0f;
    // Where shadows fall, in the map's texture space: x and y from, then to, and the far depth.
    Vector4 ShadowSquare{0.0f, 0.0f, 1.0f, 1.0f};
    float ShadowEnd = 1.0f;
    // The map's depth units per unit of the square's own depth, for the surface's depth bias.
    float ShadowDepthScale = 1.0f;
};

// Draws one camera's meshes: opaque ones instanced, one draw per mesh and shading with each
// instance's material among its attributes, then the see-through ones (colour alpha below 1) from
// far to near with blending. A shading is the number of point lights whose reach meets the
// instance's box; each instance lists which ones, so a pixel pays only for the lights that can
// reach it. Also finds the opaque lit meshes that throw the sun's shadow and draws their
// depth seen from the sun, one draw per mesh.
class MeshPass {
public:
    MeshPass(MeshCache& meshes, RenderStats& stats);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Reads each renderer's mesh, material, layer and where it stands, once for all of the
    // frame's passes.
    void Prepare(const std::vector<const MeshRenderer*>& renderers);
    // The prepared renderers as `view`'s camera sees them.
    void Draw(const CameraView& view, const LightSetup& lights, const SurfaceLight& surface);
    // The prepared renderers that throw a shadow for `viewer`'s camera: shadows on, lit, opaque and
    // at least MIN_CASTER_RADIUS in size.
    void GatherCasters(const CameraView& viewer, std::vector<ShadowCaster>& casters);
    // Into the bound depth target, with the depth program, what `light` sees of `casters`.
    void DrawDepth(const CameraView& light, const std::vector<ShadowCaster>& casters,
                   ShaderProgram& depthProgram);
    // Whether `light` sees `caster`, it looks big enough to `viewer`, and its shadow, thrown along
    // `sweep` (the light's direction, as far as shadows reach), can fall into what `viewer` sees.
    static bool ShadesView(const CameraView& light, const CameraView& viewer, const Vector3& sweep,
                           const ShadowCaster& caster);

    // Parts smaller than this across (a hand, a magazine) throw no shadow worth their triangles.
    static constexpr float MIN_CASTER_RADIUS = 0.12f;
    // Meshes whose bounds span less than this many pixels in radius are left out: a spent casing
    // twenty metres off is a speck, yet costs as much to set up as a wall.
    static constexpr float MIN_PIXELS = 0.75f;
    // Casters whose bounds look smaller than this to the viewer throw shadows too small to see.
    static constexpr float MIN_CASTER_PIXELS = 2.0f;
    // Surfaces covering less of the frame than this (in device units, 4 for the whole frame) are
    // not worth cutting; a cut must take at least MIN_PIECE_SAVING of a light's pixels (in the same
    // units) off to pay for its draw, whose cost on the game thread outweighs what thinner cuts save
    // the rasteriser; MAX_PIECES per surface, MAX_PIECES_PER_DRAW in all.
    static constexpr float MIN_SPLIT_AREA = 0.2f;
    static constexpr float MIN_PIECE_SAVING = 0.12f;
    static constexpr int MAX_PIECES = 6;
    static constexpr size_t MAX_PIECES_PER_DRAW = 6;
    // How far, in device units, a light's area is widened so rounding never leaves it short.
    static constexpr float PIECE_MARGIN = 0.01f;

private:
    // What the draw orders sort: small, with the instance record it draws kept aside.
    struct Item {
        const engine::Material* Material;
        const GpuMesh* Mesh;
        // Its record in _gathered.
        uint32_t Instance;
        float Distance;
        // How many point lights reach it (none when unlit); draws of one shading share a program.
        int Shading;
        // The piece of the frame it is drawn in (see SplitLarge), or -1 for the whole frame.
        int Piece;
    };
    // What the programs of one Draw read besides the instances.
    struct Scene {
        const CameraView* View = nullptr;
        const LightSetup* Lights = nullptr;
        const SurfaceLight* Surface = nullptr;
    };
    struct Variant {
        std::unique_ptr<ShaderProgram> Program;
        // The Draw whose scene it was last given.
        unsigned SceneStamp = 0;
    };

    // A renderer with something to draw, as it stands this frame.
    struct Drawable {
        const MeshRenderer* Renderer;
        const engine::Material* Material;
        const GpuMesh* Mesh;
        Matrix4 Model;
        // The world bounding sphere.
        Vector3 Centre;
        float Radius;
        int Layer;
    };

    void Gather(const CameraView& view, const LightSetup& lights);
    // Large opaque surfaces that lamps light only in places are drawn in pieces of the frame, each
    // with the lamps that reach into it.
    void SplitLarge(const CameraView& view, const LightSetup& lights);
    // Limits drawing to the frame piece `piece`, or lifts the limit for -1.
    void Clip(int piece);
    // Makes the program of `shading` (with this Draw's shadows, for boxes drawn from their corners
    // when `faceted`) current, built on first use and given the scene once per Draw.
    void Use(int shading, bool faceted);
    void SetScene(ShaderProgram& program);
    void UploadInstances();
    // Draws items [first, end), one draw for each run of neighbours that share a mesh and, when
    // `shaded`, a shading, in its program; otherwise with the program already in use.
    void DrawRuns(size_t first, size_t end, bool shaded);

    MeshCache& _meshes;
    RenderStats& _stats;
    std::unordered_map<int, Variant> _variants;
    Scene _scene;
    unsigned _sceneStamp = 0;
    int _frameShading = 0;
    const ShaderProgram* _current = nullptr;
    LightPieces _pieces;
    std::vector<ScreenArea> _pieceAreas;
    std::array<GLint, 4> _viewport{};
    int _clipped = -1;
    StreamBuffer _instanceBuffer;
    std::shared_ptr<const Material> _fallback;
    PatternLayers _patterns;
    std::vector<Drawable> _drawables;
    std::vector<Item> _items;
    std::vector<MeshInstance> _gathered;
    // The instance records in draw order, as uploaded.
    std::vector<MeshInstance> _instances;
};

}  // namespace engine
