#pragma once

#include <epoxy/gl.h>

#include "engine/core/Vector.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Environment;
struct CameraView;

// Paints the sky behind everything drawn so far: one full-screen triangle at the far plane, so
// only the pixels no surface covered pay for it. The gradient runs from the ground colour below
// the horizon through the horizon colour to the zenith, with a glow around the sun.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // `towardsSun` points from the viewer to the sun (zero for no sun).
    void Draw(const CameraView& view, const Environment& environment, const Vector3& towardsSun);

private:
    ShaderProgram _program;
    GLuint _vertexArray = 0;
};

}  // namespace engine
