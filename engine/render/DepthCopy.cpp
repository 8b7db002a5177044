/*
 * Draws the rectangles as triangles whose fragments write the source's depth at their own pixel,
 * so texels outside them keep their value. The source must not be the texture being drawn into,
 * because reading and writing the same texels in one draw is undefined.
 */
#include "engine/render/DepthCopy.h"

namespace engine {
namespace {

constexpr const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec2 Corner;
void main() {
    gl_Position = vec4(Corner, 0.0, 1.0);
}
)";

constexpr const char* FRAGMENT_SOURCE = R"(
uniform highp sampler2D Depth;
void main() {
    gl_FragDepth = texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r;
}
)";

}  // namespace

DepthCopy::DepthCopy() : _program(VERTEX_SOURCE, FRAGMENT_SOURCE) {
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Name());
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so Draw binds only the array.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vector2), nullptr);
    glBindVertexArray(0);
    glGenSamplers(1, &_sampler);
    glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(_sampler, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    _program.Use();
    _program.Set("Depth", 0);
}

DepthCopy::~DepthCopy() {
    glDeleteSamplers(1, &_sampler);
    glDeleteVertexArrays(1, &_vertexArray);
}

void DepthCopy::Draw(GLuint source, int size, std::span<const glm::ivec4> rects) {
    if (rects.empty()) return;
    _corners.clear();
    // Texels 0 to size map to clip space -1 to 1: at size 1024, texel 256 becomes 256 * 2 / 1024 -
    // 1 = -0.5.
    const float toClip = 2.0f / static_cast<float>(size);
    for (const glm::ivec4& rect : rects) {
        const Vector2 low = Vector2(rect.x, rect.y) * toClip - 1.0f;
        const Vector2 high = Vector2(rect.z, rect.w) * toClip - 1.0f;
        _corners.insert(_corners.end(), {low, {low.x, high.y}, high, low, high, {high.x, low.y}});
    }
    _vertices.Fill(_corners.data(), _corners.size() * sizeof(Vector2));
    _program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindSampler(0, _sampler);
    glEnable(GL_DEPTH_TEST);
    // Depth is written only while the test is enabled; GL_ALWAYS lets the copy replace nearer
    // values too.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_corners.size()));
    glBindVertexArray(0);
    // A bound sampler overrides the texture's own settings on this unit, so it must not stay for
    // later draws.
    glBindSampler(0, 0);
    glDepthFunc(GL_LEQUAL);
}

}  // namespace engine
