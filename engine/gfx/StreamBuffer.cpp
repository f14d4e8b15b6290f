/*
 * Holds one vertex array and one buffer of interleaved floats. The constructor fixes the attribute
 * layout once; Upload sends the collected vector and leaves the array bound for the draw.
 */
#include "engine/gfx/StreamBuffer.h"

namespace engine::gfx {

StreamBuffer::StreamBuffer(std::initializer_list<int> attributeSizes) {
    for (int size : attributeSizes)
        stride_ += size;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    GLuint location = 0;
    std::size_t offset = 0;
    for (int size : attributeSizes) {
        gl.EnableVertexAttribArray(location);
        // Sizes {3, 4} give a stride of 28 bytes, with attribute 0 at byte 0 and attribute 1 at
        // byte 12.
        gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE,
                               stride_ * static_cast<GLsizei>(sizeof(float)),
                               reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(size);
        ++location;
    }
    gl.BindVertexArray(0);
}

StreamBuffer::~StreamBuffer() {
    gl.DeleteBuffers(1, &vbo_);
    gl.DeleteVertexArrays(1, &vao_);
}

void StreamBuffer::Upload() {
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = data_.size() * sizeof(float);
    if (bytes > capacity_) {
        // Doubling leaves headroom: 400 bytes allocate 800, so later frames up to 800 reuse the
        // storage.
        capacity_ = bytes * 2;
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data_.data());
}

} // namespace engine::gfx
