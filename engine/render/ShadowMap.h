#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "engine/core/Vector.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

struct CameraView;

// The sun's depth map: a square of the scene around the viewer seen along the light, which the
// lit surfaces compare against to know whether the sun reaches them. The square moves in whole
// texels so standing shadows do not shimmer while the viewer moves.
class ShadowMap {
public:
    static constexpr int SIZE = 1024;
    // How far along the light a shadow is followed: casters may stand that far behind the square
    // (tall walls, roofs), and a shadow is taken to reach that far past its caster.
    static constexpr float CASTER_REACH = 60.0f;

    // A map of `size` texels a side, which compares depths as it is read; or, not `drawable`, only
    // the placing of such a square, for maps of other sizes to line up with.
    explicit ShadowMap(int size = SIZE, bool drawable = true);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The light's view of the square `distance` metres around the point ahead of the viewer.
    // Returns the culling view of the light's volume, placed for the viewer's camera.
    CameraView Fit(const CameraView& viewer, const Vector3& sunDirection, float distance);
    // The light's view of the square `halfExtent` metres around `centre`, following shadows `reach`
    // metres up and down the light from it.
    CameraView FitAround(const CameraView& viewer, const Vector3& sunDirection, const Vector3& centre,
                         float halfExtent, float reach);
    // Binds the map for drawing depth into and, when `clear`, clears it.
    void BeginDrawing(bool clear = true);
    // Binds the map to a texture unit for the lit pass to sample.
    void Bind(int unit) const;

    // From world to the map's texture space with depth, [0, 1] on each axis.
    const Matrix4& WorldToShadow() const { return _worldToShadow; }
    ShaderProgram& DepthProgram() { return *_program; }
    int Size() const { return _size; }
    GLuint DepthTexture() const { return _depth; }
    // The square's centre, in whole texels: world position, and across the light (x, y) in the
    // light's own frame, which all maps of one sun share.
    const Vector3& Centre() const { return _centre; }
    const Vector3& CentreAcross() const { return _across; }
    // Where depth 0 lies and how many metres along the light depth 1 is from it.
    const Vector3& Eye() const { return _eye; }
    float DepthRange() const { return _depthRange; }
    float Texel() const { return _texel; }

private:
    int _size;
    GLuint _framebuffer = 0;
    GLuint _depth = 0;
    std::unique_ptr<ShaderProgram> _program;
    Matrix4 _worldToShadow{1.0f};
    Vector3 _centre{0.0f};
    Vector3 _across{0.0f};
    Vector3 _eye{0.0f};
    float _depthRange = 1.0f;
    float _texel = 1.0f;
};

}  // namespace engine
