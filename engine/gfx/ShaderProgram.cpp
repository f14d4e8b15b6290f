/*
 * Turns a vertex and a fragment source into a linked program and routes typed uniform values to
 * it. Build prefixes the version header, compiles and links both stages, and fills a location
 * table indexed by Uniform. After that Use must come before Set, since GL writes uniforms to the
 * program currently in use.
 */
#include "engine/gfx/ShaderProgram.h"

#include "engine/core/Log.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::gfx {
namespace {

// Entries stand in the order of the Uniform enum, because the enum value is the index into the
// location table.
constexpr const char* kUniformNames[] = {
    "uModel",   "uViewProj", "uNormalMatrix", "uBaseColor",  "uLightDir",    "uLightColor",
    "uAmbient", "uLit",      "uCameraPos",    "uSmoothness", "uCameraRight", "uCameraUp",
    "uScreen",  "uTexture",  "uColor",        "uRectMin",    "uRectSize",    "uRadius",
};
// Catches a name added on one side only; it cannot notice two names swapped.
static_assert(std::size(kUniformNames) == static_cast<std::size_t>(Uniform::Count));

// GLSL wants the version directive ahead of any other code, so the sources themselves carry none.
constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default float precision, so it is declared here.
constexpr const char* kGlesHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// A stage's compile log, when it did not compile. Asked only once the link has failed: every status
// question waits for the driver (in a browser, a round trip to its GPU process).
bool ReportCompileFailure(const std::string& name, GLenum stage, GLuint shader) {
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return false;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still prints as a terminated string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(shader, length, nullptr, text.data());
    Log::Error("Renderer: the {} shader of '{}' does not compile: {}",
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, text.data());
    return true;
}

// Leaves the compile status unasked, so a faulty stage first shows up as a failed link in Build.
GLuint Compile(GLenum stage, const char* source, bool gles) {
    GLuint shader = gl.CreateShader(stage);
    const char* parts[] = {gles ? kGlesHeader : kDesktopHeader, source};
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) gl.DeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                          bool gles) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, gles);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, gles);
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    // Short-circuiting yields one error line: the fragment stage is asked only if the vertex stage
    // compiled, and the link log is read only if both did.
    if (!ok && !ReportCompileFailure(name, GL_VERTEX_SHADER, vs) &&
        !ReportCompileFailure(name, GL_FRAGMENT_SHADER, fs)) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        gl.GetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error("Renderer: the shaders of '{}' do not link: {}", name, text.data());
    }
    // GL only marks an attached shader for deletion and releases it with the program, so this is
    // right after success and failure alike.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    // id_ is not touched on failure, so a program that never built stays invalid.
    if (!ok) {
        gl.DeleteProgram(program);
        return false;
    }
    id_ = program;
    // GL answers -1 for a name the program lacks or whose uniform the compiler dropped as unused.
    for (std::size_t i = 0; i < locations_.size(); ++i)
        locations_[i] = gl.GetUniformLocation(program, kUniformNames[i]);
    return true;
}

void ShaderProgram::Use() const {
    gl.UseProgram(id_);
}

// In every overload a negative location means this program has no such uniform, and the value is
// skipped; callers can set the same values on different programs.
void ShaderProgram::Set(Uniform u, float v) const {
    if (GLint l = Location(u); l >= 0) gl.Uniform1f(l, v);
}
void ShaderProgram::Set(Uniform u, const Vec2& v) const {
    if (GLint l = Location(u); l >= 0) gl.Uniform2f(l, v.x, v.y);
}
void ShaderProgram::Set(Uniform u, const Vec3& v) const {
    if (GLint l = Location(u); l >= 0) gl.Uniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::Set(Uniform u, const Vec4& v) const {
    if (GLint l = Location(u); l >= 0) gl.Uniform4f(l, v.x, v.y, v.z, v.w);
}
// Samplers go through this overload too: GL takes their texture unit as an int, not a float.
void ShaderProgram::Set(Uniform u, int v) const {
    if (GLint l = Location(u); l >= 0) gl.Uniform1i(l, v);
}
// No transpose, as glm stores matrices column by column, the way GL reads them.
void ShaderProgram::Set(Uniform u, const Mat4& m) const {
    if (GLint l = Location(u); l >= 0) gl.UniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(Uniform u, const glm::mat3& m) const {
    if (GLint l = Location(u); l >= 0) gl.UniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace engine::gfx
