/*
 * Draws the frame's meshes in instanced runs, once for a camera's colours and once for depth as a
 * light sees it. Prepare comes first and fills _drawables, which Draw and GatherCasters then read;
 * DrawDepth works from a list of casters instead. Both drawing paths fill the same scratch lists:
 * _items is what gets sorted, and each item points at its record in _gathered. UploadInstances
 * then copies the records out in item order, so an item's index is also its instance's index on
 * the GPU, and DrawRuns turns neighbouring items into single draws.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightPieces.h"
#include "engine/render/LightSetup.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderStats.h"

namespace engine {
namespace {

// The FACETED branches change what this stage passes on, so the fragment stage must be built with
// the same defines. The cofactors matter under uneven scale: stretched by 2 along x, the normal
// (1, 1, 0) becomes (1, 2, 0), which is still square to the surface direction (1, -1, 0) once that
// has become (2, -1, 0).
constexpr const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;
// The model matrix's upper rows.
layout(location = 3) in vec4 ModelX;
layout(location = 4) in vec4 ModelY;
layout(location = 5) in vec4 ModelZ;
layout(location = 6) in vec4 InstanceColour;
layout(location = 7) in vec4 InstanceSurface;
uniform mat4 ViewProjection;
uniform mat4 WorldToShadow;
#if FACETED
// Boxes drawn from their corners find their faces' normals and texture coordinates per pixel.
out vec3 WorldPosition;
out vec3 BoxPosition;
#else
// The mesh's texture coordinate rides in the fourth components: the rasteriser sets up every
// triangle once per output, however few of its components are used.
out vec4 WorldPosition;
out vec4 WorldNormal;
#endif
out vec3 ShadowCoord;
flat out vec4 Colour;
flat out vec4 Surface;
void main() {
    vec4 p = vec4(Position, 1.0);
    vec4 world = vec4(dot(ModelX, p), dot(ModelY, p), dot(ModelZ, p), 1.0);
#if FACETED
    WorldPosition = world.xyz;
    BoxPosition = Position;
#else
    WorldPosition = vec4(world.xyz, TexCoord.x);
    // Normals turn by the inverse transpose of the model's linear part: its cofactors give that
    // direction (the length is put right per pixel), with the sign of its determinant.
    vec3 yz = cross(ModelY.xyz, ModelZ.xyz);
    vec3 n = vec3(dot(yz, Normal), dot(cross(ModelZ.xyz, ModelX.xyz), Normal),
                  dot(cross(ModelX.xyz, ModelY.xyz), Normal));
    WorldNormal = vec4(dot(ModelX.xyz, yz) < 0.0 ? -n : n, TexCoord.y);
#endif
    ShadowCoord = (WorldToShadow * world).xyz;
    Colour = InstanceColour;
    Surface = InstanceSurface;
    gl_Position = ViewProjection * world;
}
)";

// Built once per combination of POINT_LIGHTS (how many lights reach each instance of the draw),
// SHADOWS and FACETED (boxes drawn from their corners): the software rasteriser runs every branch of a shader
// for every pixel, so work a draw does not need is left out of its program rather than skipped in it.
constexpr const char* FRAGMENT_SOURCE = R"(
uniform mediump sampler2DArray Albedo;
uniform highp sampler2DShadow ShadowMap;
uniform vec4 ShadowSquare;
uniform float ShadowEnd;
uniform float ShadowDepthScale;
uniform vec3 Ambient;
uniform vec3 GroundBounce;
uniform vec3 SunDirection;
uniform vec3 SunColour;
uniform float ShadowStrength;
// Position and one over the reach, and colour, of the frame's point lights.
uniform vec4 PointPositions[8];
uniform vec3 PointColours[8];
uniform vec3 CameraPosition;
uniform vec3 FogColour;
uniform float FogDensity;
#if FACETED
in vec3 WorldPosition;
in vec3 BoxPosition;
#else
// Position, then the texture coordinate's u; normal, then v.
in vec4 WorldPosition;
in vec4 WorldNormal;
#endif
in vec3 ShadowCoord;
// The instance's material: colour, then lit (1 or 0), world tile and pattern layer, and which of the
// point lights reach it, three bits each, as a whole number.
flat in vec4 Colour;
flat in vec4 Surface;
out vec4 FragColour;
// The surface's outward normal in the world, of any length.
vec3 SurfaceNormal() {
#if FACETED
    // The plane the pixel lies in; only faces towards the eye are drawn, so outward is towards it.
    vec3 n = cross(dFdx(WorldPosition), dFdy(WorldPosition));
    return dot(n, CameraPosition - WorldPosition) < 0.0 ? -n : n;
#else
    return WorldNormal.xyz;
#endif
}
// The mesh's own texture coordinate.
vec2 MeshUv() {
#if FACETED
    // The unit box's faces as its mesh lays them out, the face told by the axis its plane is
    // square to and the side by the position along it.
    vec3 q = BoxPosition;
    vec3 a = abs(cross(dFdx(q), dFdy(q)));
    vec2 z = vec2(q.z > 0.0 ? -q.x : q.x, q.y);
    vec2 x = vec2(q.x > 0.0 ? q.z : -q.z, q.y);
    vec2 y = vec2(q.x, q.y > 0.0 ? q.z : -q.z);
    return (a.z >= a.x && a.z >= a.y ? z : (a.x >= a.y ? x : y)) + 0.5;
#else
    return vec2(WorldPosition.w, WorldNormal.w);
#endif
}
// Large scaled boxes take their texture from where they stand, so a wall of 20 m shows as many
// bricks as it is long; the face's main axis picks the plane.
vec2 SurfaceUv(vec3 n) {
    if (Surface.y <= 0.0) return MeshUv();
    vec3 a = abs(n);
    vec2 p = a.y > a.x && a.y > a.z ? WorldPosition.xz : (a.x > a.z ? WorldPosition.zy : WorldPosition.xy);
    return p / Surface.y;
}
float Sunlight(float facing) {
#if SHADOWS
    vec3 c = ShadowCoord;
    float bias = (0.0008 + 0.002 * (1.0 - facing)) * ShadowDepthScale;
    float lit = texture(ShadowMap, vec3(c.xy, c.z - bias));
    // Shadows fall only inside the frame's square.
    bool inside = all(greaterThan(c.xy, ShadowSquare.xy)) && all(lessThan(c.xy, ShadowSquare.zw)) &&
                  c.z < ShadowEnd;
    return inside ? mix(1.0 - ShadowStrength, 1.0, lit) : 1.0;
#else
    return 1.0;
#endif
}
vec3 PointLight(int i, vec3 n) {
    vec3 toLight = PointPositions[i].xyz - WorldPosition.xyz;
    float d2 = max(dot(toLight, toLight), 1.0e-8);
    float inverse = inversesqrt(d2);
    float reach = max(1.0 - d2 * inverse * PointPositions[i].w, 0.0);
    return PointColours[i] * (max(dot(n, toLight), 0.0) * inverse * reach * reach);
}
void main() {
    vec3 n = normalize(SurfaceNormal());
    vec4 base = texture(Albedo, vec3(SurfaceUv(n), Surface.z)) * Colour;
    vec3 colour = base.rgb;
    if (Surface.x > 0.5) {
        float facing = dot(n, -SunDirection);
        vec3 light = mix(GroundBounce, Ambient, n.y * 0.5 + 0.5) + SunColour * max(facing, 0.0) * Sunlight(facing);
        highp uint lights = uint(Surface.w);
        for (int k = 0; k < POINT_LIGHTS; ++k) light += PointLight(int((lights >> uint(3 * k)) & 7u), n);
        colour *= light;
    }
    float d = length(WorldPosition.xyz - CameraPosition) * FogDensity;
    FragColour = vec4(mix(FogColour, colour, exp(-d * d)), base.a);
}
)";

// Program keys: the count of lights reaching each instance in the low bits, then the shadows read,
// then boxes drawn from their corners.
constexpr int LIGHT_BITS = 0xf;
constexpr int SHADOWS_KEY = 0x10;
constexpr int FACETED_KEY = 0x20;
static_assert(LightSetup::MAX_POINT_LIGHTS <= LIGHT_BITS, "a program key counts every light");
// The fragment shader unpacks the list with 3 * k and 7u written out, so a change of this width
// must be made there too. Eight lights at three bits take 24 bits, and a float holds every whole
// number of that size exactly, which lets the list ride in Surface.w.
constexpr int INDEX_BITS = MeshInstance::LIGHT_INDEX_BITS;
constexpr uint32_t INDEX_MASK = (1u << INDEX_BITS) - 1u;

// Key 0x12 gives POINT_LIGHTS 2, SHADOWS 1 and FACETED 0. The lines must stand before the source,
// whose #if tests read them.
std::string Defines(int key) {
    return "#define POINT_LIGHTS " + std::to_string(key & LIGHT_BITS) + "\n#define SHADOWS " +
           std::to_string((key & SHADOWS_KEY) ? 1 : 0) + "\n#define FACETED " +
           std::to_string((key & FACETED_KEY) ? 1 : 0) + "\n";
}

// The frame's point lights whose reach meets the mesh's box where it stands, INDEX_BITS each in
// `list`; returns how many.
int ReachingLights(const LightSetup& lights, const GpuMesh& mesh, const Matrix4& model, uint32_t& list) {
    list = 0;
    if (lights.PointCount <= 0) return 0;
    int count = 0;
    const glm::mat3 toLocal = glm::inverse(glm::mat3(model));
    const Vector3 origin(model[3]);
    for (int i = 0; i < lights.PointCount; ++i) {
        const LightSetup::Point& point = lights.Points[static_cast<size_t>(i)];
        // Clamping in the mesh's own space finds the box's nearest point to the light, provided
        // the model keeps its axes at right angles and has no zero scale. For a box from -0.5 to
        // 0.5 stretched by 10 along x, a light at x = 7 becomes 0.7, is clamped to 0.5 and goes
        // back to 5: it stands 2 away, so a range of 3 reaches.
        const Vector3 nearest =
            glm::clamp(toLocal * (point.Position - origin), mesh.BoundsLow(), mesh.BoundsHigh());
        const Vector3 apart = Vector3(model * Vector4(nearest, 1.0f)) - point.Position;
        // Written as a negated "less than" so that a distance that comes out as NaN leaves the
        // light out.
        if (!(glm::dot(apart, apart) < point.Range * point.Range)) continue;
        // Lights 2 and 5 pack into 2 + (5 << 3) = 42. Light 0 adds no bits, so the list means
        // nothing without its count.
        list |= static_cast<uint32_t>(i) << (INDEX_BITS * count);
        ++count;
    }
    return count;
}

// The world box around a mesh's bounds where `instance` places it.
void WorldBox(const GpuMesh& mesh, const MeshInstance& instance, Vector3& low, Vector3& high) {
    const Vector4 centre((mesh.BoundsLow() + mesh.BoundsHigh()) * 0.5f, 1.0f);
    const Vector3 half = (mesh.BoundsHigh() - mesh.BoundsLow()) * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const Vector4& row = instance.Rows[static_cast<size_t>(axis)];
        const float middle = glm::dot(row, centre);
        // The farthest corner along a world axis lies at the sum of the half sizes times the row's
        // absolute entries. A box of half size 1 turned 45 degrees about y reaches about 0.71 +
        // 0.71 = 1.41 along x.
        const float reach = glm::dot(glm::abs(Vector3(row)), half);
        low[axis] = middle - reach;
        high[axis] = middle + reach;
    }
}

// The longest column is the largest stretch along a mesh axis; scaling a bounding radius by it
// keeps the sphere around the mesh when the axes are scaled unevenly.
float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

}  // namespace

MeshPass::MeshPass(MeshCache& meshes, RenderStats& stats)
    : _meshes(meshes), _stats(stats), _fallback(Material::Named("default")) {}

MeshPass::~MeshPass() = default;

bool MeshPass::ShadesView(const CameraView& light, const CameraView& viewer, const Vector3& sweep,
                          const ShadowCaster& caster) {
    // The caster itself may be out of the viewer's sight: it is enough that its sphere, moved
    // along `sweep`, enters it.
    return light.SphereVisible(caster.Centre, caster.Radius) &&
           !viewer.SmallerThan(caster.Centre, caster.Radius, MIN_CASTER_PIXELS) &&
           viewer.SweptSphereVisible(caster.Centre, caster.Radius, sweep);
}

void MeshPass::DrawDepth(const CameraView& light, const std::vector<ShadowCaster>& casters,
                         ShaderProgram& depthProgram) {
    // The scratch lists are shared with Draw, which fills them afresh, so the two may follow each
    // other in either order but cannot be interleaved.
    _items.clear();
    _gathered.clear();
    for (const ShadowCaster& caster : casters) {
        if (!light.SphereVisible(caster.Centre, caster.Radius)) continue;
        // The index is read before the record is added, so it names the record pushed next.
        // Material, distance, shading and piece are placeholders, which DrawRuns does not read
        // when `shaded` is false.
        _items.push_back({nullptr, caster.Mesh, static_cast<uint32_t>(_gathered.size()), 0.0f, 0, -1});
        _gathered.emplace_back(caster.Model);
    }
    if (_items.empty()) return;
    // Depth comes out the same in whatever order casters are drawn, so sorting by address serves
    // only to bring equal meshes together into one draw each.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.Mesh < b.Mesh; });
    UploadInstances();
    depthProgram.Use();
    depthProgram.Set("ViewProjection", light.ViewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Only the faces towards the sun: closed shapes lose half their triangles and nothing of their
    // outline.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, further on slanting faces, so that a lit face
    // does not shade itself. The bias in the shader's Sunlight comes on top of this.
    glPolygonOffset(1.5f, 2.0f);
    DrawRuns(0, _items.size(), false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void MeshPass::Draw(const CameraView& view, const LightSetup& lights, const SurfaceLight& surface) {
    Gather(view, lights);
    if (_items.empty()) return;
    // Must come before the sorting and the upload, since it rewrites items and appends new ones
    // with their records.
    SplitLarge(view, lights);
    // Opaque first, one draw per mesh and shading whatever the materials, near to far within it so
    // that the nearer surfaces hide what lies behind before it is shaded; then see-through ones far
    // to near.
    const auto seeThrough = std::stable_partition(
        _items.begin(), _items.end(), [](const Item& item) { return item.Material->Colour.w >= 1.0f; });
    // The keys before distance are those on which DrawRuns ends a run, so each combination forms
    // one unbroken run. Putting distance any earlier would scatter the runs and multiply the
    // draws.
    std::sort(_items.begin(), seeThrough, [](const Item& a, const Item& b) {
        if (a.Mesh != b.Mesh) return a.Mesh < b.Mesh;
        if (a.Shading != b.Shading) return a.Shading < b.Shading;
        return a.Piece != b.Piece ? a.Piece < b.Piece : a.Distance < b.Distance;
    });
    // Blending needs the farther surface in place first, so distance outranks mesh here even
    // though it makes shorter runs. The distance is to the centre of the bounding sphere, so the
    // order is per mesh and not per triangle.
    std::sort(seeThrough, _items.end(), [](const Item& a, const Item& b) { return a.Distance > b.Distance; });
    // Only now is the order final; sorting after the upload would pair items with other items'
    // records.
    UploadInstances();
    _scene = {&view, &lights, &surface};
    // Makes every program's stamp stale, so Use gives each one this scene the first time it is
    // needed. Stamps start at 0 and the first Draw makes this 1, so a freshly built program is
    // filled in as well.
    ++_sceneStamp;
    _frameShading = surface.ShadowStrength > 0.0f ? SHADOWS_KEY : 0;
    // Other code, DrawDepth among it, may have made another program current since the last Draw,
    // so the first Use must bind its own again.
    _current = nullptr;
    _patterns.Bind(0);
    // Clip turns piece areas into pixels with this, so the viewport must be set before Draw and
    // stay put during it.
    glGetIntegerv(GL_VIEWPORT, _viewport.data());

    // Face culling is left as the caller set it. The faceted program turns each normal towards the
    // eye, so it counts on back faces not being drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const size_t opaqueEnd = static_cast<size_t>(seeThrough - _items.begin());
    DrawRuns(0, opaqueEnd, true);
    if (opaqueEnd < _items.size()) {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that it adds up as coverage: 0.5 over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75, where the colour's factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still tested against the opaque depth but write none, so one of
        // them cannot hide another drawn after it.
        glDepthMask(GL_FALSE);
        // Instances draw in order, so neighbours in the far-to-near order that share a mesh share a draw.
        DrawRuns(opaqueEnd, _items.size(), true);
        // Clearing the depth buffer obeys this mask too, so leaving it off would keep a later
        // clear from working.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    // Besides freeing later drawing from the scissor, this resets _clipped. Piece numbers start
    // again at 0 in the next Draw, and a remembered 0 would make Clip return early and keep the
    // old rectangle.
    Clip(-1);
    _scene = {};
}

void MeshPass::Prepare(const std::vector<const MeshRenderer*>& renderers) {
    // The entries hold plain pointers to renderers, materials and uploads, so these must outlive
    // the passes that read the list, and a mesh's upload must not be dropped in between.
    _drawables.clear();
    for (const MeshRenderer* renderer : renderers) {
        // Skipping these here lets the later passes use an entry's mesh and material without
        // checking for null.
        if (!renderer->MeshAsset || renderer->MeshAsset->Indices.empty()) continue;
        const Material* material = renderer->MaterialAsset ? renderer->MaterialAsset.get() : _fallback.get();
        const GpuMesh* mesh = &_meshes.Get(renderer->MeshAsset);
        const Matrix4 model = renderer->GetTransform()->LocalToWorldMatrix();
        _drawables.push_back({renderer, material, mesh, model,
                              Vector3(model * Vector4(mesh->BoundsCentre(), 1.0f)),
                              mesh->BoundsRadius() * MaxScale(model), renderer->GetGameObject()->Layer()});
    }
}

void MeshPass::Gather(const CameraView& view, const LightSetup& lights) {
    _items.clear();
    _gathered.clear();
    for (const Drawable& drawable : _drawables) {
        // A layer the camera does not draw is passed over without counting as culled; the count is
        // for meshes dropped by sight, size or distance.
        if (!view.Source->DrawsLayer(drawable.Layer)) continue;
        const float distance = glm::distance(drawable.Centre, view.Position);
        const float drawDistance = drawable.Renderer->DrawDistance;
        if (!view.SphereVisible(drawable.Centre, drawable.Radius) ||
            view.SmallerThan(drawable.Centre, drawable.Radius, MIN_PIXELS) ||
            (drawDistance > 0.0f && distance > drawDistance)) {
            ++_stats.MeshesCulled;
            continue;
        }
        const Material* material = drawable.Material;
        const Matrix4& model = drawable.Model;
        // These three become Surface.x, y and z in the shaders: lit, world tile and pattern layer.
        // The light list follows as the fourth.
        const Vector3 look(material->Lit ? 1.0f : 0.0f, material->WorldTile,
                           static_cast<float>(_patterns.Layer(material->Texture)));
        const auto index = static_cast<uint32_t>(_gathered.size());
        MeshInstance& instance = _gathered.emplace_back(model, material->Colour, look);
        uint32_t list = 0;
        // Unlit materials keep an empty list and shading 0, which puts them in the program whose
        // light loop runs zero times, together with lit meshes that no point light reaches.
        const int shading = material->Lit ? ReachingLights(lights, *drawable.Mesh, model, list) : 0;
        instance.SetLightList(list);
        _items.push_back({material, drawable.Mesh, index, distance, shading, -1});
        ++_stats.MeshesDrawn;
    }
}

void MeshPass::GatherCasters(const CameraView& viewer, std::vector<ShadowCaster>& casters) {
    casters.clear();
    for (const Drawable& drawable : _drawables) {
        // Nothing here asks whether the viewer sees the mesh, because one out of sight can still
        // throw a shadow into view; ShadesView is the test for that.
        if (!drawable.Renderer->CastShadows || !viewer.Source->DrawsLayer(drawable.Layer)) continue;
        // Glows, flashes and glass cast no shadow.
        if (!drawable.Material->Lit || drawable.Material->Colour.w < 1.0f) continue;
        // The radius is already in world units, so a large mesh scaled down can fall under the
        // limit.
        if (drawable.Radius < MIN_CASTER_RADIUS) continue;
        casters.push_back(
            {drawable.Renderer, drawable.Mesh, drawable.Model, drawable.Centre, drawable.Radius});
    }
}

void MeshPass::SplitLarge(const CameraView& view, const LightSetup& lights) {
    _pieceAreas.clear();
    // Fixed before the loop because pieces are appended to _items; they lie beyond this count and
    // are not cut again.
    const size_t gathered = _items.size();
    for (size_t i = 0; i < gathered && _pieceAreas.size() < MAX_PIECES_PER_DRAW; ++i) {
        // Without point lights there is nothing to save, and see-through surfaces keep their
        // single place in the far-to-near order.
        if (_items[i].Shading == 0 || _items[i].Material->Colour.w < 1.0f) continue;
        Vector3 low;
        Vector3 high;
        // A copy, because pushing further records below may move _gathered's storage and leave a
        // reference dangling.
        const MeshInstance gathered = _gathered[_items[i].Instance];
        WorldBox(*_items[i].Mesh, gathered, low, high);
        const ScreenArea whole = LightPieces::Bounds(view.ViewProjection, low, high, PIECE_MARGIN);
        if (whole.Size() < MIN_SPLIT_AREA) continue;
        const uint32_t list = gathered.LightList();
        const int count = _items[i].Shading;
        ScreenArea reach[LightSetup::MAX_POINT_LIGHTS];
        for (int k = 0; k < count; ++k) {
            const LightSetup::Point& point = lights.Points[list >> (INDEX_BITS * k) & INDEX_MASK];
            // Projects only the part of the surface's box that the cube around the light's reach
            // overlaps, which gives a tighter area than either alone. A box from 0 to 10 and a
            // light at 9 with range 3 leave 6 to 10. If `from` passes `to` on some axis they do
            // not meet, and the default area is empty.
            const Vector3 from = glm::max(low, point.Position - Vector3(point.Range));
            const Vector3 to = glm::min(high, point.Position + Vector3(point.Range));
            reach[k] = glm::all(glm::lessThanEqual(from, to))
                           ? LightPieces::Bounds(view.ViewProjection, from, to, PIECE_MARGIN)
                           : ScreenArea{};
        }
        const auto& pieces =
            _pieces.Split(whole, std::span(reach, static_cast<size_t>(count)), MAX_PIECES, MIN_PIECE_SAVING);
        for (size_t p = 0; p < pieces.size(); ++p) {
            Item piece = _items[i];
            MeshInstance instance = gathered;
            piece.Shading = 0;
            uint32_t shown = 0;
            for (int k = 0; k < count; ++k) {
                if (!(pieces[p].Lights >> k & 1u)) continue;
                // Bit k of a piece counts along this surface's own list, not along the camera's
                // lights, so the index is looked up and packed again without gaps. If the list
                // holds 2, 5 and 7 and the bits are 101, lights 2 and 7 remain: 2 + (7 << 3) = 58,
                // with shading 2.
                shown |= (list >> (INDEX_BITS * k) & INDEX_MASK) << (INDEX_BITS * piece.Shading);
                ++piece.Shading;
            }
            instance.SetLightList(shown);
            // A single piece is the whole surface and needs no scissor, so it stays at -1, yet it
            // still takes the list worked out above.
            if (pieces.size() > 1) {
                piece.Piece = static_cast<int>(_pieceAreas.size());
                _pieceAreas.push_back(pieces[p].Area);
            }
            // The first piece takes over the surface's item and record, so the uncut surface is
            // not drawn as well. The others get records of their own, since each carries a
            // different light list.
            if (p == 0) {
                _gathered[piece.Instance] = instance;
                _items[i] = piece;
            } else {
                piece.Instance = static_cast<uint32_t>(_gathered.size());
                _gathered.push_back(instance);
                _items.push_back(piece);
            }
        }
    }
}

void MeshPass::Clip(int piece) {
    // Relies on nothing else changing the scissor state during a Draw, as _clipped stands for what
    // GL has set.
    if (piece == _clipped) return;
    _clipped = piece;
    if (piece < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Each pixel goes to the piece its centre lies in, so pieces side by side meet without a gap
    // or a pixel drawn twice.
    const ScreenArea& area = _pieceAreas[static_cast<size_t>(piece)];
    const auto edge = [](float ndc, int origin, int size) {
        // In a viewport 800 wide, 0 gives ceil(400 - 0.5) = 400. The left piece ends before pixel
        // 400 and the right one starts there, as that pixel's centre is at 400.5.
        return origin + static_cast<int>(std::ceil((ndc * 0.5f + 0.5f) * static_cast<float>(size) - 0.5f));
    };
    const int left = edge(area.Left, _viewport[0], _viewport[2]);
    const int bottom = edge(area.Bottom, _viewport[1], _viewport[3]);
    glEnable(GL_SCISSOR_TEST);
    // The size is the difference of two rounded edges; rounding a width by itself could part
    // neighbours or make them overlap by a pixel.
    glScissor(left, bottom, edge(area.Right, _viewport[0], _viewport[2]) - left,
              edge(area.Top, _viewport[1], _viewport[3]) - bottom);
}

void MeshPass::UploadInstances() {
    _instances.clear();
    // Pieces and sorting leave _gathered in another order than _items; after this copy, record n
    // belongs to item n.
    for (const Item& item : _items) _instances.push_back(_gathered[item.Instance]);
    _instanceBuffer.Fill(_instances.data(), _instances.size() * sizeof(MeshInstance));
}

void MeshPass::Use(int shading, bool faceted) {
    // Two lights with shadows on a faceted mesh give 0x02 | 0x10 | 0x20 = 0x32. The count must
    // stay within LIGHT_BITS or it would spill into the flags.
    const int key = shading | _frameShading | (faceted ? FACETED_KEY : 0);
    Variant& variant = _variants[key];
    if (!variant.Program) {
        variant.Program =
            std::make_unique<ShaderProgram>(Defines(key) + VERTEX_SOURCE, Defines(key) + FRAGMENT_SOURCE);
        variant.Program->Use();
        // A program keeps its sampler units, so they are set once when it is built. Unit 0 matches
        // the Bind(0) in Draw; the shadow map is expected on unit 1 by whoever draws with shadows.
        variant.Program->Set("Albedo", 0);
        variant.Program->Set("ShadowMap", 1);
    }
    if (variant.Program.get() != _current) {
        variant.Program->Use();
        _current = variant.Program.get();
    }
    // Has to follow the switch above, because plain glUniform calls write to the program in use.
    if (variant.SceneStamp != _sceneStamp) {
        SetScene(*variant.Program);
        variant.SceneStamp = _sceneStamp;
    }
}

void MeshPass::SetScene(ShaderProgram& program) {
    const CameraView& view = *_scene.View;
    const LightSetup& lights = *_scene.Lights;
    const SurfaceLight& surface = *_scene.Surface;
    program.Set("ViewProjection", view.ViewProjection);
    program.Set("CameraPosition", view.Position);
    program.Set("Ambient", Vector3(surface.Ambient));
    program.Set("GroundBounce", Vector3(surface.GroundBounce));
    program.Set("SunDirection", lights.SunDirection);
    program.Set("SunColour", lights.SunColour);
    program.Set("FogColour", Vector3(surface.FogColour));
    program.Set("FogDensity", surface.FogDensity);
    program.Set("WorldToShadow", surface.WorldToShadow);
    program.Set("ShadowStrength", surface.ShadowStrength);
    program.Set("ShadowSquare", surface.ShadowSquare);
    program.Set("ShadowEnd", surface.ShadowEnd);
    program.Set("ShadowDepthScale", surface.ShadowDepthScale);
    // With no point lights every item has shading 0, so the arrays may keep old values: no program
    // that reads them runs in this Draw.
    if (lights.PointCount <= 0) return;
    Vector4 positions[LightSetup::MAX_POINT_LIGHTS];
    Vector3 colours[LightSetup::MAX_POINT_LIGHTS];
    for (int i = 0; i < lights.PointCount; ++i) {
        const LightSetup::Point& point = lights.Points[static_cast<size_t>(i)];
        // The shader multiplies by this instead of dividing per pixel. It needs a range above
        // zero, which LightSetup::Choose ensures by dropping other lights.
        positions[i] = Vector4(point.Position, 1.0f / point.Range);
        colours[i] = point.Colour;
    }
    glUniform4fv(program.Location("PointPositions[0]"), lights.PointCount, &positions[0].x);
    glUniform3fv(program.Location("PointColours[0]"), lights.PointCount, &colours[0].x);
}

void MeshPass::DrawRuns(size_t first, size_t end, bool shaded) {
    while (first < end) {
        const GpuMesh& mesh = *_items[first].Mesh;
        const int shading = _items[first].Shading;
        const int piece = _items[first].Piece;
        size_t last = first + 1;
        // Grows the run while the next item can share the draw. For sorted meshes A, A, A, B with
        // equal shading and piece this makes two draws, of 3 instances and of 1. Depth drawing
        // looks at the mesh alone.
        while (last < end && _items[last].Mesh == &mesh &&
               (!shaded || (_items[last].Shading == shading && _items[last].Piece == piece))) {
            ++last;
        }
        if (shaded) {
            Use(shading, mesh.Faceted());
            Clip(piece);
        }
        // Faceted meshes find normals and texture coordinates per pixel and depth needs neither,
        // so both bind the shape alone. `first` tells the binding at which record the run starts.
        if (shaded && !mesh.Faceted()) {
            mesh.BindWithInstances(_instanceBuffer.Name(), first);
        } else {
            mesh.BindShapeWithInstances(_instanceBuffer.Name(), first);
        }
        const auto count = static_cast<GLsizei>(last - first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr, count);
        // Counts triangles over all instances: 36 indices drawn 5 times are 12 * 5 = 60.
        _stats.CountDraw(mesh.IndexCount() / 3 * count);
        first = last;
    }
}

}  // namespace engine
