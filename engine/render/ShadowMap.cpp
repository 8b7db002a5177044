/*
 * Places an orthographic square across the sun's light and owns the depth texture drawn through
 * it. Fit picks a centre ahead of the viewer and hands it to FitAround, which snaps it to a texel
 * grid and stores the matrices and measures the getters return. Drawing then goes through
 * BeginDrawing and DepthProgram, and Bind offers the result for sampling. The square must be
 * fitted before it is drawn or sampled, because WorldToShadow describes the latest fit.
 */
#include "engine/render/ShadowMap.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/render/CameraView.h"

namespace engine {
namespace {

// ModelX, ModelY and ModelZ are the rows of the world matrix, so each dot product gives one world
// coordinate. Draws with this program must supply them at locations 3 to 5.
constexpr const char* DEPTH_VERTEX = R"(
layout(location = 0) in vec3 Position;
layout(location = 3) in vec4 ModelX;
layout(location = 4) in vec4 ModelY;
layout(location = 5) in vec4 ModelZ;
uniform mat4 ViewProjection;
void main() {
    vec4 p = vec4(Position, 1.0);
    gl_Position = ViewProjection * vec4(dot(ModelX, p), dot(ModelY, p), dot(ModelZ, p), 1.0);
}
)";

constexpr const char* DEPTH_FRAGMENT = R"(
out vec4 FragColour;
void main() {
    FragColour = vec4(1.0);
}
)";

}  // namespace

ShadowMap::ShadowMap(int size, bool drawable) : _size(size) {
    // Here the GL names stay 0 and there is no program, so only the fitting methods and their
    // getters may be used.
    if (!drawable) return;
    _program = std::make_unique<ShaderProgram>(DEPTH_VERTEX, DEPTH_FRAGMENT);
    glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear comparison gives four-tap filtered edges for the price of one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns how far the reference depth is at or below the stored one, which needs
    // a shadow sampler in the shader.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    // With no colour attachment, drawing and reading colour must be off, or desktop GL can report
    // the frame buffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteTextures(1, &_depth);
        throw std::runtime_error("the shadow map's frame buffer is not complete");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_depth);
}

CameraView ShadowMap::Fit(const CameraView& viewer, const Vector3& sunDirection, float distance) {
    // A view straight up or down has no horizontal direction to normalise, so +Z stands in. For
    // distance 40 the centre then lies 14 metres ahead, at the eye's height.
    const Vector3 flatForward = glm::length(Vector3(viewer.Forward.x, 0.0f, viewer.Forward.z)) > 1e-3f
                                    ? glm::normalize(Vector3(viewer.Forward.x, 0.0f, viewer.Forward.z))
                                    : Vector3(0.0f, 0.0f, 1.0f);
    // Most of what a fighter sees lies ahead, so the square sits mostly in front of the eye.
    return FitAround(viewer, sunDirection, viewer.Position + flatForward * (distance * 0.35f), distance,
                     CASTER_REACH);
}

CameraView ShadowMap::FitAround(const CameraView& viewer, const Vector3& sunDirection, const Vector3& centre,
                                float halfExtent, float reach) {
    const Vector3 along = glm::normalize(sunDirection);
    // The up vector must not run parallel to the light, or lookAt has no sideways axis; a nearly
    // vertical sun uses Z.
    const Vector3 up = std::abs(along.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Matrix4 lightFrame = glm::lookAtLH(Vector3(0.0f), along, up);
    // Snap the centre to whole texels in the light's frame.
    _texel = 2.0f * halfExtent / static_cast<float>(_size);
    // The light frame sits at the world's origin, so the grid stays fixed while the viewer moves.
    // With half extent 40 and 1024 texels a texel is 0.078125 metres, and x = 1.0 snaps to 12
    // texels, 0.9375. Depth is left unsnapped.
    _across = Vector3(lightFrame * Vector4(centre, 1.0f));
    _across.x = std::floor(_across.x / _texel) * _texel;
    _across.y = std::floor(_across.y / _texel) * _texel;
    _centre = Vector3(glm::inverse(lightFrame) * Vector4(_across, 1.0f));
    // The eye stands `reach` behind the centre and the range is twice that, which puts the centre
    // at depth 0.5.
    _eye = _centre - along * reach;
    _depthRange = 2.0f * reach;
    const Matrix4 lightView = glm::lookAtLH(_eye, _centre, up);
    const Matrix4 projection =
        glm::orthoLH_NO(-halfExtent, halfExtent, -halfExtent, halfExtent, 0.0f, _depthRange);
    CameraView light = viewer;
    light.SetMatrices(lightView, projection);
    // Scales by a half, then shifts by a half: -1 becomes 0 and 1 becomes 1.
    const Matrix4 toTexture =
        glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    _worldToShadow = toTexture * light.ViewProjection;
    return light;
}

void ShadowMap::BeginDrawing(bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    // glClear obeys the depth mask, so writes must be on before clearing.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, _depth);
    // Unit 0 is made active again for later code that binds without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
