#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

// A vertex buffer refilled every frame. Its storage is kept and only grows: giving the driver a
// new size each frame makes it free the old storage and take fresh memory, whose first touch
// faults every page in again.
class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer to GL_ARRAY_BUFFER and writes `bytes` of `data` at its start.
    void Fill(const void* data, size_t bytes);
    GLuint Name() const { return _buffer; }
    size_t Capacity() const { return _capacity; }

private:
    GLuint _buffer = 0;
    size_t _capacity = 0;
};

}  // namespace engine
