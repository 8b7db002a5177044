/*
 * Draws the sky as a single triangle whose corners come from the vertex index, with no vertex
 * buffer. The vertex stage turns each corner into a world direction through the inverse view
 * projection, and the fragment stage colours that direction. It has to run after the opaque
 * surfaces, whose depth rejects the covered pixels.
 */
#include "engine/render/SkyPass.h"

#include "engine/graphics/Environment.h"
#include "engine/render/CameraView.h"

namespace engine {
namespace {

// Indices 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which covers the whole screen. Far minus
// near point gives a direction without needing the eye's position.
constexpr const char* VERTEX_SOURCE = R"(
uniform mat4 ClipToWorld;
out vec3 Direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = ClipToWorld * vec4(corner, 1.0, 1.0);
    vec4 nearPoint = ClipToWorld * vec4(corner, -1.0, 1.0);
    Direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ground colour is reached in full at d.y = -1/6. A zero TowardsSun makes `sun` 0, and both
// glow terms vanish.
constexpr const char* FRAGMENT_SOURCE = R"(
uniform vec3 Zenith;
uniform vec3 Horizon;
uniform vec3 Ground;
uniform vec3 Glow;
uniform vec3 TowardsSun;
in vec3 Direction;
out vec4 FragColour;
void main() {
    vec3 d = normalize(Direction);
    vec3 colour = d.y >= 0.0 ? mix(Horizon, Zenith, pow(d.y, 0.55))
                             : mix(Horizon, Ground, min(1.0, -d.y * 6.0));
    // The glow's power by squaring, and the sun's disc from log2(s) ~ (s - 1) / ln 2 near s = 1 (it
    // is nil farther out): one exp2 where pow takes a log2 and an exp2 each.
    float sun = max(dot(d, TowardsSun), 0.0);
    float s2 = sun * sun;
    float s8 = s2 * s2 * s2 * s2;
    float s24 = s8 * s8 * s8;
    colour += Glow * (s24 * 0.45 + exp2(1298.4 * (sun - 1.0)) * 1.5);
    FragColour = vec4(colour, 1.0);
}
)";

Vector3 Rgb(const Color& c) {
    return Vector3(c);
}

}  // namespace

SkyPass::SkyPass() : _program(VERTEX_SOURCE, FRAGMENT_SOURCE) {
    // Core profile refuses to draw without a bound vertex array, even one with no attributes.
    glGenVertexArrays(1, &_vertexArray);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &_vertexArray);
}

void SkyPass::Draw(const CameraView& view, const Environment& environment, const Vector3& towardsSun) {
    _program.Use();
    _program.Set("ClipToWorld", glm::inverse(view.ViewProjection));
    _program.Set("Zenith", Rgb(environment.SkyZenith));
    _program.Set("Horizon", Rgb(environment.SkyHorizon));
    _program.Set("Ground", Rgb(environment.SkyGround));
    _program.Set("Glow", Rgb(environment.SunGlow));
    _program.Set("TowardsSun", towardsSun);
    glEnable(GL_DEPTH_TEST);
    // The triangle lies at depth 1 exactly, the usual cleared value, so a strict less test would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes come back on, since a later depth clear would otherwise do nothing. The other
    // states stay as set above.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
