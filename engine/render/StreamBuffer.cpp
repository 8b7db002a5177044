#include "engine/render/StreamBuffer.h"

#include <algorithm>

namespace engine {
namespace {

// Room for a few dozen quads or instances before the first growth.
constexpr size_t FIRST_CAPACITY = 16 * 1024;

}  // namespace

StreamBuffer::StreamBuffer() {
    glGenBuffers(1, &_buffer);
}

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &_buffer);
}

void StreamBuffer::Fill(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    if (bytes > _capacity) {
        // Half again what is asked, so a count that creeps up frame by frame grows it seldom.
        _capacity = std::max(FIRST_CAPACITY, bytes + bytes / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
