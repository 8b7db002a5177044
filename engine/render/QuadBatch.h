#pragma once

#include <epoxy/gl.h>

#include <array>
#include <span>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"
#include "engine/ui/Rect.h"

namespace engine {

class FontAtlas;
class RenderStats;
class Texture;

enum class QuadMode { Image = 0, Glyph = 1, Plain = 2 };
enum class BlendMode { Alpha, Additive };

// Coloured, textured triangles gathered and drawn together: UI elements, text, sprites and
// particles. Plain colour and text share every draw; a new image texture or blend mode starts
// the next one.
class QuadBatch {
public:
    QuadBatch(FontAtlas& font, RenderStats& stats);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Begin(const Matrix4& viewProjection, BlendMode blend);
    void SetBlend(BlendMode blend);
    void SetImage(const Texture& texture);
    // Corners lower left, upper left, upper right, lower right; uv.Min at the lower left.
    void Quad(const std::array<Vector3, 4>& corners, const Rect& uv, const Color& colour, QuadMode mode);
    void Quad(const Rect& rect, const Rect& uv, const Color& colour, QuadMode mode);
    void Triangle(const std::array<Vector3, 3>& corners, const std::array<Vector2, 3>& uvs,
                  const Color& colour, QuadMode mode);
    // Draws what is gathered.
    void Flush();
    // Draws what is gathered quad by quad, each under its own occlusion query: as many queries as
    // quads gathered. The quads go to the GL in one upload.
    void FlushQuads(std::span<const GLuint> queries);

private:
    struct Vertex {
        Vector3 Position;
        Vector2 Uv;
        Color Colour;
        float Mode;
    };

    void Add(const Vector3& position, const Vector2& uv, const Color& colour, QuadMode mode);
    void ApplyBlend() const;
    // Binds the program, textures, blending and the gathered vertices for drawing.
    void Prepare();

    FontAtlas& _font;
    RenderStats& _stats;
    ShaderProgram _program;
    GLuint _vertexArray = 0;
    StreamBuffer _vertexBuffer;
    std::vector<Vertex> _vertices;
    const Texture* _image = nullptr;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace engine
