#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Vector.h"

namespace engine {

// A linked GLSL program. Sources are written in the subset shared by desktop GL 3.3 and GLES 3.0;
// the version line is added here for whichever the context is.
class ShaderProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    // -1 for names the program does not use (the driver may drop unused uniforms).
    GLint Location(const std::string& name);

    void Set(const std::string& name, int value) { glUniform1i(Location(name), value); }
    void Set(const std::string& name, float value) { glUniform1f(Location(name), value); }
    void Set(const std::string& name, const Vector3& value) { glUniform3fv(Location(name), 1, &value.x); }
    void Set(const std::string& name, const Vector4& value) { glUniform4fv(Location(name), 1, &value.x); }
    void Set(const std::string& name, const Matrix4& value) {
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, &value[0][0]);
    }

private:
    static GLuint Compile(GLenum stage, std::string_view source);

    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _locations;
};

}  // namespace engine
