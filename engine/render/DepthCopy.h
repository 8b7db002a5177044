#pragma once

#include <epoxy/gl.h>

#include <span>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

namespace engine {

// Copies rectangles of a depth texture into the same texels of the bound depth target of the same
// size, all in one draw: puts the kept depth back where moving casters were drawn over it.
class DepthCopy {
public:
    DepthCopy();
    ~DepthCopy();
    DepthCopy(const DepthCopy&) = delete;
    DepthCopy& operator=(const DepthCopy&) = delete;

    // `rects` in whole texels of a target `size` texels a side: x, y from (inclusive), then x, y to
    // (exclusive). Leaves the depth test on with GL_LEQUAL.
    void Draw(GLuint source, int size, std::span<const glm::ivec4> rects);

private:
    ShaderProgram _program;
    GLuint _vertexArray = 0;
    // Reads the depth as it is stored, whatever comparison the texture does for the lit pass.
    GLuint _sampler = 0;
    StreamBuffer _vertices;
    std::vector<Vector2> _corners;
};

}  // namespace engine
