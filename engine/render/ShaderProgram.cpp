/*
 * Compiles a vertex and a fragment stage, links them, and remembers uniform locations by name so
 * that each is asked of the driver once. A stage or link failure throws with the driver's log. The
 * Set overloads write to whichever program is current, so Use has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

std::string VersionLine() {
    // GLSL wants the version first, so sources must not carry their own. GLES fragment shaders
    // have no default float precision, hence the extra line.
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an object without a log still yields a valid empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // An attached shader is only marked for deletion here; GL frees it along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        const std::string log = InfoLog(_program, true);
        // The destructor does not run when the constructor throws, so the program is deleted here,
        // after its log is read.
        glDeleteProgram(_program);
        throw std::runtime_error("shader program does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(_program);
}

GLint ShaderProgram::Location(const std::string& name) {
    const auto found = _locations.find(name);
    if (found != _locations.end()) return found->second;
    const GLint location = glGetUniformLocation(_program, name.c_str());
    // A location of -1 is cached too, so a missing name costs one query.
    _locations.emplace(name, location);
    return location;
}

GLuint ShaderProgram::Compile(GLenum stage, std::string_view source) {
    const std::string text = VersionLine() + std::string(source);
    const char* pointer = text.c_str();
    const GLuint shader = glCreateShader(stage);
    // A null length array makes GL read up to the terminator, which a string_view need not have
    // but the joined string does.
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace engine
