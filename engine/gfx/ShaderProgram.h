#pragma once
// One linked GL program with the locations of the uniforms the renderer sets, read once at link time.
// Sources are written once for both GL 3.3 core and GLES 3.0; Build puts the right version header first.
#include "engine/gfx/Gl.h"
#include "engine/math/Math.h"

#include <array>
#include <string>

namespace engine::gfx {

// Every uniform any of the renderer's programs has; a program lacking one reads location -1.
enum class Uniform : int {
    Model,
    ViewProj,
    NormalMatrix,
    BaseColor,
    LightDir,
    LightColor,
    Ambient,
    Lit,
    CameraPos,
    Smoothness,
    CameraRight,
    CameraUp,
    Screen,
    Texture,
    Color,
    RectMin,
    RectSize,
    Radius,
    Count
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with an error line naming the program and the compiler's message.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, bool gles);
    bool Valid() const { return id_ != 0; }
    void Use() const;

    void Set(Uniform u, float v) const;
    void Set(Uniform u, const Vec2& v) const;
    void Set(Uniform u, const Vec3& v) const;
    void Set(Uniform u, const Vec4& v) const;
    void Set(Uniform u, int v) const;
    void Set(Uniform u, const Mat4& m) const;
    void Set(Uniform u, const glm::mat3& m) const;

private:
    GLint Location(Uniform u) const { return locations_[static_cast<std::size_t>(u)]; }

    GLuint id_ = 0;
    std::array<GLint, static_cast<std::size_t>(Uniform::Count)> locations_{};
};

} // namespace engine::gfx
