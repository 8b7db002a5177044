#include "engine/render/MeshPass.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightSetup.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderStats.h"

namespace engine {
namespace {

constexpr const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;
layout(location = 3) in mat4 Model;
layout(location = 7) in mat3 NormalMatrix;
layout(location = 10) in vec4 InstanceColour;
layout(location = 11) in vec3 InstanceSurface;
uniform mat4 ViewProjection;
uniform mat4 WorldToShadow;
uniform mat4 WorldToKeptShadow;
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec2 Uv;
out vec3 ShadowCoord;
out vec3 KeptShadowCoord;
flat out vec4 Colour;
flat out vec3 Surface;
void main() {
    vec4 world = Model * vec4(Position, 1.0);
    WorldPosition = world.xyz;
    WorldNormal = NormalMatrix * Normal;
    Uv = TexCoord;
    ShadowCoord = (WorldToShadow * world).xyz;
    KeptShadowCoord = (WorldToKeptShadow * world).xyz;
    Colour = InstanceColour;
    Surface = InstanceSurface;
    gl_Position = ViewProjection * world;
}
)";

constexpr const char* FRAGMENT_SOURCE = R"(
uniform mediump sampler2DArray Albedo;
uniform highp sampler2DShadow ShadowMap;
uniform highp sampler2DShadow KeptShadowMap;
uniform float MovingShadows;
uniform float KeptDepthScale;
uniform vec3 Ambient;
uniform vec3 GroundBounce;
uniform vec3 SunDirection;
uniform vec3 SunColour;
uniform float ShadowStrength;
uniform int PointCount;
uniform vec4 PointPositions[8];
uniform vec3 PointColours[8];
uniform vec3 CameraPosition;
uniform vec3 FogColour;
uniform float FogDensity;
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec2 Uv;
in vec3 ShadowCoord;
in vec3 KeptShadowCoord;
// The instance's material: colour, then lit (1 or 0), world tile and pattern layer.
flat in vec4 Colour;
flat in vec3 Surface;
out vec4 FragColour;
// Large scaled boxes take their texture from where they stand, so a wall of 20 m shows as many
// bricks as it is long; the face's main axis picks the plane.
vec2 SurfaceUv(vec3 n) {
    if (Surface.y <= 0.0) return Uv;
    vec3 a = abs(n);
    vec2 p = a.y > a.x && a.y > a.z ? WorldPosition.xz : (a.x > a.z ? WorldPosition.zy : WorldPosition.xy);
    return p / Surface.y;
}
float Sunlight(float facing) {
    if (ShadowStrength <= 0.0 || facing <= 0.0) return 1.0;
    vec3 c = ShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - facing);
    float lit = MovingShadows > 0.5 ? texture(ShadowMap, vec3(c.xy, c.z - bias)) : 1.0;
    if (KeptDepthScale > 0.0) {
        vec3 k = KeptShadowCoord;
        lit = min(lit, texture(KeptShadowMap, vec3(k.xy, k.z - bias * KeptDepthScale)));
    }
    return mix(1.0 - ShadowStrength, 1.0, lit);
}
void main() {
    vec3 n = normalize(WorldNormal);
    vec4 base = texture(Albedo, vec3(SurfaceUv(n), Surface.z)) * Colour;
    vec3 colour = base.rgb;
    if (Surface.x > 0.5) {
        float facing = dot(n, -SunDirection);
        vec3 light = mix(GroundBounce, Ambient, n.y * 0.5 + 0.5) + SunColour * max(facing, 0.0) * Sunlight(facing);
        for (int i = 0; i < PointCount; ++i) {
            vec3 toLight = PointPositions[i].xyz - WorldPosition;
            float range = PointPositions[i].w;
            float d2 = dot(toLight, toLight);
            // Most pixels lie beyond a lamp's or a flash's reach; blocks of them wholly outside
            // skip the rest.
            if (d2 >= range * range) continue;
            float d = sqrt(d2);
            float reach = 1.0 - d / range;
            light += PointColours[i] * (max(dot(n, toLight), 0.0) / max(d, 0.0001) * reach * reach);
        }
        colour *= light;
    }
    float d = length(WorldPosition - CameraPosition) * FogDensity;
    FragColour = vec4(mix(FogColour, colour, exp(-d * d)), base.a);
}
)";

float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

}  // namespace

MeshPass::MeshPass(MeshCache& meshes, RenderStats& stats)
    : _meshes(meshes),
      _stats(stats),
      _program(VERTEX_SOURCE, FRAGMENT_SOURCE),
      _fallback(Material::Named("default")) {
    _program.Use();
    _program.Set("Albedo", 0);
    _program.Set("ShadowMap", 1);
    _program.Set("KeptShadowMap", 2);
}

MeshPass::~MeshPass() = default;

void MeshPass::DrawDepth(const CameraView& light, const CameraView* viewer, const Vector3& sweep,
                         const std::vector<ShadowCaster>& casters, ShaderProgram& depthProgram) {
    _items.clear();
    for (const ShadowCaster& caster : casters) {
        if (!light.SphereVisible(caster.Centre, caster.Radius)) continue;
        if (viewer && (viewer->SmallerThan(caster.Centre, caster.Radius, MIN_CASTER_PIXELS) ||
                       !viewer->SweptSphereVisible(caster.Centre, caster.Radius, sweep))) {
            continue;
        }
        _items.push_back({nullptr, caster.Mesh, {caster.Model}, 0.0f});
    }
    if (viewer) _stats.CastersDrawn += static_cast<int>(_items.size());
    if (_items.empty()) return;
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
    glPolygonOffset(1.5f, 2.0f);
    DrawRuns(0, _items.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void MeshPass::Draw(const CameraView& view, const std::vector<const MeshRenderer*>& renderers,
                    const LightSetup& lights, const SurfaceLight& surface) {
    Gather(view, renderers);
    if (_items.empty()) return;
    // Opaque first, one draw per mesh whatever the materials, near to far within it so that the
    // nearer surfaces hide what lies behind before it is shaded; then see-through ones far to near.
    const auto seeThrough = std::stable_partition(
        _items.begin(), _items.end(), [](const Item& item) { return item.Material->Colour.w >= 1.0f; });
    std::sort(_items.begin(), seeThrough, [](const Item& a, const Item& b) {
        return a.Mesh != b.Mesh ? a.Mesh < b.Mesh : a.Distance < b.Distance;
    });
    std::sort(seeThrough, _items.end(), [](const Item& a, const Item& b) { return a.Distance > b.Distance; });
    UploadInstances();
    SetScene(view, lights, surface);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const size_t opaqueEnd = static_cast<size_t>(seeThrough - _items.begin());
    DrawRuns(0, opaqueEnd);
    if (opaqueEnd < _items.size()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Instances draw in order, so neighbours in the far-to-near order that share a mesh share a draw.
        DrawRuns(opaqueEnd, _items.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

bool MeshPass::Drawable(const CameraView& view, const MeshRenderer& renderer, const Material*& material,
                        const GpuMesh*& mesh, Matrix4& model) {
    if (!renderer.MeshAsset || renderer.MeshAsset->Indices.empty()) return false;
    if (!view.Source->DrawsLayer(renderer.GetGameObject()->Layer())) return false;
    material = renderer.MaterialAsset ? renderer.MaterialAsset.get() : _fallback.get();
    mesh = &_meshes.Get(renderer.MeshAsset);
    model = renderer.GetTransform()->LocalToWorldMatrix();
    return true;
}

void MeshPass::Gather(const CameraView& view, const std::vector<const MeshRenderer*>& renderers) {
    _items.clear();
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    Matrix4 model(1.0f);
    for (const MeshRenderer* renderer : renderers) {
        if (!Drawable(view, *renderer, material, mesh, model)) continue;
        const Vector3 centre(model * Vector4(mesh->BoundsCentre(), 1.0f));
        const float radius = mesh->BoundsRadius() * MaxScale(model);
        const float distance = glm::distance(centre, view.Position);
        if (!view.SphereVisible(centre, radius) || view.SmallerThan(centre, radius, MIN_PIXELS) ||
            (renderer->DrawDistance > 0.0f && distance > renderer->DrawDistance)) {
            ++_stats.MeshesCulled;
            continue;
        }
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Vector3 look(material->Lit ? 1.0f : 0.0f, material->WorldTile,
                           static_cast<float>(_patterns.Layer(material->Texture)));
        _items.push_back({material, mesh, {model, normalMatrix, material->Colour, look}, distance});
        ++_stats.MeshesDrawn;
    }
}

void MeshPass::GatherCasters(const CameraView& viewer, const std::vector<const MeshRenderer*>& renderers,
                             std::vector<ShadowCaster>& casters) {
    casters.clear();
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    Matrix4 model(1.0f);
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->CastShadows || !Drawable(viewer, *renderer, material, mesh, model)) continue;
        // Glows, flashes and glass cast no shadow.
        if (!material->Lit || material->Colour.w < 1.0f) continue;
        const float radius = mesh->BoundsRadius() * MaxScale(model);
        if (radius < MIN_CASTER_RADIUS) continue;
        casters.push_back(
            {renderer, mesh, model, Vector3(model * Vector4(mesh->BoundsCentre(), 1.0f)), radius});
    }
}

void MeshPass::UploadInstances() {
    _instances.clear();
    for (const Item& item : _items) _instances.push_back(item.Instance);
    _instanceBuffer.Fill(_instances.data(), _instances.size() * sizeof(MeshInstance));
}

void MeshPass::SetScene(const CameraView& view, const LightSetup& lights, const SurfaceLight& surface) {
    _program.Use();
    _program.Set("ViewProjection", view.ViewProjection);
    _program.Set("CameraPosition", view.Position);
    _program.Set("Ambient", Vector3(surface.Ambient));
    _program.Set("GroundBounce", Vector3(surface.GroundBounce));
    _program.Set("SunDirection", lights.SunDirection);
    _program.Set("SunColour", lights.SunColour);
    _program.Set("FogColour", Vector3(surface.FogColour));
    _program.Set("FogDensity", surface.FogDensity);
    _program.Set("WorldToShadow", surface.WorldToShadow);
    _program.Set("ShadowStrength", surface.ShadowStrength);
    _program.Set("MovingShadows", surface.MovingShadows ? 1.0f : 0.0f);
    _program.Set("WorldToKeptShadow", surface.WorldToKeptShadow);
    _program.Set("KeptDepthScale", surface.KeptDepthScale);
    _program.Set("PointCount", lights.PointCount);
    Vector4 positions[LightSetup::MAX_POINT_LIGHTS];
    Vector3 colours[LightSetup::MAX_POINT_LIGHTS];
    for (int i = 0; i < lights.PointCount; ++i) {
        const LightSetup::Point& point = lights.Points[static_cast<size_t>(i)];
        positions[i] = Vector4(point.Position, point.Range);
        colours[i] = point.Colour;
    }
    if (lights.PointCount > 0) {
        glUniform4fv(_program.Location("PointPositions[0]"), lights.PointCount, &positions[0].x);
        glUniform3fv(_program.Location("PointColours[0]"), lights.PointCount, &colours[0].x);
    }
    _patterns.Bind(0);
}

void MeshPass::DrawRuns(size_t first, size_t end) {
    while (first < end) {
        const GpuMesh& mesh = *_items[first].Mesh;
        size_t last = first + 1;
        while (last < end && _items[last].Mesh == &mesh) ++last;
        mesh.BindWithInstances(_instanceBuffer.Name(), first);
        const auto count = static_cast<GLsizei>(last - first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr, count);
        _stats.CountDraw(mesh.IndexCount() / 3 * count);
        first = last;
    }
}

}  // namespace engine
