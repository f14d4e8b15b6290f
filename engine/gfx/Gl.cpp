/*
 * Fills the global table of GL functions from the loader it is given, then reads the version and
 * renderer strings through that table. The GLES flag and the description come from this one
 * reading, and both keep their defaults until a load succeeds.
 */
#include "engine/gfx/Gl.h"

#include "engine/core/Log.h"

#include <cstring>
#include <string>

namespace engine::gfx {

GlFunctions gl;

namespace {
std::string gDescription;
bool gGles = false;
} // namespace

bool LoadGl(GlProcLoader getProc) {
    // Filled locally first, so a failed load leaves the global table as it was.
    GlFunctions loaded;
#define TA_GL_LOAD(name, upper)                                                                              \
    loaded.name = reinterpret_cast<PFNGL##upper##PROC>(getProc("gl" #name));                                 \
    if (!loaded.name) {                                                                                      \
        Log::Error("Renderer: the GL context has no gl" #name "; nothing is drawn");                         \
        return false;                                                                                        \
    }
    TA_GL_FUNCTIONS(TA_GL_LOAD)
#undef TA_GL_LOAD
    gl = loaded;
    const auto text = [](GLenum what) {
        const GLubyte* s = gl.GetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    const std::string version = text(GL_VERSION);
    // GLES puts this prefix before the number, so only a match at position 0 counts.
    gGles = version.rfind("OpenGL ES", 0) == 0;
    gDescription = version + " on " + text(GL_RENDERER);
    return true;
}

bool IsGlesContext() {
    return gGles;
}

const char* DescribeContext() {
    return gDescription.c_str();
}

} // namespace engine::gfx
