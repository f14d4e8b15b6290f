#pragma once
// A vertex array for geometry rebuilt every frame (particles, shadows, lines, interface quads): floats
// laid out as the attribute sizes say, re-sent each frame into storage that only ever grows.
#include "engine/gfx/Gl.h"

#include <initializer_list>
#include <vector>

namespace engine::gfx {

class StreamBuffer {
public:
    // attributeSizes: floats per attribute, bound to locations 0, 1, ...
    explicit StreamBuffer(std::initializer_list<int> attributeSizes);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    int FloatsPerVertex() const { return stride_; }
    // Where the frame's vertices are written; Clear() starts a frame.
    std::vector<float>& Data() { return data_; }
    void Clear() { data_.clear(); }
    GLsizei VertexCount() const {
        return static_cast<GLsizei>(data_.size() / static_cast<std::size_t>(stride_));
    }
    // Sends the data and binds the vertex array; draw with DrawArrays afterwards.
    void Upload();

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    int stride_ = 0;
    std::size_t capacity_ = 0; // bytes on the GPU
    std::vector<float> data_;
};

} // namespace engine::gfx
