/*
 * Gathers triangles in a CPU vector and draws them with one shader program that picks image, glyph
 * or plain colour per vertex. Begin sets the matrix and blend mode for what follows; quads and
 * triangles then pile up until Flush or FlushQuads sends them through Prepare, which sets the GL
 * state and uploads the vertices. One image and one blend mode hold for a whole draw, so a change
 * to either flushes what was gathered under the old one first.
 */
#include "engine/render/QuadBatch.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec3 Position;
layout(location = 1) in vec2 TexCoord;
layout(location = 2) in vec4 Colour;
layout(location = 3) in float Mode;
uniform mat4 ViewProjection;
out vec2 Uv;
out vec4 Tint;
flat out float Kind;
void main() {
    Uv = TexCoord;
    Tint = Colour;
    Kind = Mode;
    gl_Position = ViewProjection * vec4(Position, 1.0);
}
)";

// Kind carries the QuadMode number as a float, so the tests sit halfway between values: 0 samples
// the image, 1 takes its coverage from the font's red channel, 2 keeps the tint alone. Discarded
// fragments also don't count as passed samples in the queries of FlushQuads.
constexpr const char* FRAGMENT_SOURCE = R"(
uniform sampler2D Image;
uniform sampler2D Font;
in vec2 Uv;
in vec4 Tint;
flat in float Kind;
out vec4 FragColour;
void main() {
    vec4 colour = Tint;
    if (Kind < 0.5) colour *= texture(Image, Uv);
    else if (Kind < 1.5) colour.a *= texture(Font, Uv).r;
    if (colour.a <= 0.002) discard;
    FragColour = colour;
}
)";

// Two triangles, as Quad adds them.
constexpr size_t QUAD_VERTICES = 6;

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

QuadBatch::QuadBatch(FontAtlas& font, RenderStats& stats)
    : _font(font), _stats(stats), _program(VERTEX_SOURCE, FRAGMENT_SOURCE) {
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    // The attribute pointers below record whichever buffer is bound here, so this must come before
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Name());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, Colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, Mode)));
    glBindVertexArray(0);
    _program.Use();
    // These units must match the ones Prepare binds the textures to.
    _program.Set("Image", 0);
    _program.Set("Font", 1);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &_vertexArray);
}

// What is gathered belongs to the old matrix, so it is drawn before the new one is set. The image
// is forgotten too: image quads need a SetImage after this, because Prepare leaves unit 0 alone
// without one.
void QuadBatch::Begin(const Matrix4& viewProjection, BlendMode blend) {
    Flush();
    _program.Use();
    _program.Set("ViewProjection", viewProjection);
    _blend = blend;
    _image = nullptr;
}

void QuadBatch::SetBlend(BlendMode blend) {
    if (blend == _blend) return;
    Flush();
    _blend = blend;
}

void QuadBatch::SetImage(const Texture& texture) {
    if (&texture == _image) return;
    Flush();
    // Only the address is kept, so the texture must outlive the next flush.
    _image = &texture;
}

// Splits the quad along the diagonal from corner 0 to corner 2, as triangles 0-1-2 and 0-2-3, both
// wound the same way round.
void QuadBatch::Quad(const std::array<Vector3, 4>& corners, const Rect& uv, const Color& colour,
                     QuadMode mode) {
    const Vector2 uvLowerLeft = uv.Min;
    const Vector2 uvUpperLeft(uv.Min.x, uv.Max.y);
    const Vector2 uvUpperRight = uv.Max;
    const Vector2 uvLowerRight(uv.Max.x, uv.Min.y);
    Add(corners[0], uvLowerLeft, colour, mode);
    Add(corners[1], uvUpperLeft, colour, mode);
    Add(corners[2], uvUpperRight, colour, mode);
    Add(corners[0], uvLowerLeft, colour, mode);
    Add(corners[2], uvUpperRight, colour, mode);
    Add(corners[3], uvLowerRight, colour, mode);
}

void QuadBatch::Quad(const Rect& rect, const Rect& uv, const Color& colour, QuadMode mode) {
    Quad({Vector3(rect.Min, 0.0f), Vector3(rect.Min.x, rect.Max.y, 0.0f), Vector3(rect.Max, 0.0f),
          Vector3(rect.Max.x, rect.Min.y, 0.0f)},
         uv, colour, mode);
}

void QuadBatch::Triangle(const std::array<Vector3, 3>& corners, const std::array<Vector2, 3>& uvs,
                         const Color& colour, QuadMode mode) {
    for (size_t i = 0; i < 3; ++i) Add(corners[i], uvs[i], colour, mode);
}

void QuadBatch::Add(const Vector3& position, const Vector2& uv, const Color& colour, QuadMode mode) {
    _vertices.push_back({position, uv, colour, static_cast<float>(mode)});
}

void QuadBatch::Flush() {
    if (_vertices.empty()) return;
    Prepare();
    const auto count = static_cast<GLsizei>(_vertices.size());
    glDrawArrays(GL_TRIANGLES, 0, count);
    _stats.CountDraw(count / 3);
    _vertices.clear();
}

// Relies on each quad being six vertices in a row, so query 2 covers vertices 12 to 17. A SetImage
// or SetBlend that changes something between the quads draws the earlier ones without queries and
// leaves the count short, which throws here.
void QuadBatch::FlushQuads(std::span<const GLuint> queries) {
    // Checked before the empty test, so that queries passed with nothing gathered throw instead of
    // being left unbegun.
    if (_vertices.size() != queries.size() * QUAD_VERTICES) {
        throw std::invalid_argument("QuadBatch::FlushQuads: " + std::to_string(queries.size()) +
                                    " queries for " + std::to_string(_vertices.size() / QUAD_VERTICES) +
                                    " quads");
    }
    if (_vertices.empty()) return;
    Prepare();
    for (size_t i = 0; i < queries.size(); ++i) {
        glBeginQuery(GL_ANY_SAMPLES_PASSED, queries[i]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * QUAD_VERTICES),
                     static_cast<GLsizei>(QUAD_VERTICES));
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        _stats.CountDraw(2);
    }
    _vertices.clear();
}

void QuadBatch::Prepare() {
    _program.Use();
    // Sending new letters to the font texture rebinds the active unit, so it goes first.
    const Texture& font = _font.GetTexture();
    if (_image) _image->Bind(0);
    font.Bind(1);
    ApplyBlend();
    glBindVertexArray(_vertexArray);
    _vertexBuffer.Fill(_vertices.data(), _vertices.size() * sizeof(Vertex));
}

void QuadBatch::ApplyBlend() const {
    glEnable(GL_BLEND);
    if (_blend == BlendMode::Additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        // Alpha is blended with its own factors so that drawing over an opaque pixel leaves it
        // opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 +
        // 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace engine
