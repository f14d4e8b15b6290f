/*
 * Declares the single table through which the renderer reaches OpenGL, and the calls that fill and
 * describe it. One macro list names the functions; it is expanded here into the table's members
 * and again in LoadGl into the lookups, so the two cannot drift apart. LoadGl has to succeed, with
 * the context current, before anything calls through gl, because the pointers are null until then.
 * IsGlesContext and DescribeContext return what that load stored and make no GL calls themselves.
 */
#pragma once
// The OpenGL functions the renderer calls, loaded at run time through the window system's
// GetProcAddress (GL 3.3 core or GLES 3.0: the renderer keeps to what both have). Call them as
// gl.Clear(...) on the thread that owns the context.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h> // WebGL 2, through the GLES 3.0 path
#else
#include <GL/glcorearb.h>
#endif

namespace engine::gfx {

// The list of functions, where X stands for a macro that the user of the list supplies. The first
// argument is the GL name without its gl prefix, the second the same name in capitals, needed
// because the preprocessor cannot change case. X(Clear, CLEAR) thus leads to the type
// PFNGLCLEARPROC, the member Clear and the lookup of "glClear". Each entry is required: one that a
// context lacks makes LoadGl fail, so an addition has to exist in both GL 3.3 core and GLES 3.0.
// The order only decides which absent function is reported first.
#define TA_GL_FUNCTIONS(X)                                                                                   \
    X(ActiveTexture, ACTIVETEXTURE)                                                                          \
    X(AttachShader, ATTACHSHADER)                                                                            \
    X(BindBuffer, BINDBUFFER)                                                                                \
    X(BindFramebuffer, BINDFRAMEBUFFER)                                                                      \
    X(BindRenderbuffer, BINDRENDERBUFFER)                                                                    \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                                                                      \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                                                        \
    X(BindTexture, BINDTEXTURE)                                                                              \
    X(BindVertexArray, BINDVERTEXARRAY)                                                                      \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                                                  \
    X(BufferData, BUFFERDATA)                                                                                \
    X(BufferSubData, BUFFERSUBDATA)                                                                          \
    X(Clear, CLEAR)                                                                                          \
    X(ClearColor, CLEARCOLOR)                                                                                \
    X(CompileShader, COMPILESHADER)                                                                          \
    X(CreateProgram, CREATEPROGRAM)                                                                          \
    X(CreateShader, CREATESHADER)                                                                            \
    X(CullFace, CULLFACE)                                                                                    \
    X(DeleteBuffers, DELETEBUFFERS)                                                                          \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                                                \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                                                              \
    X(DeleteProgram, DELETEPROGRAM)                                                                          \
    X(DeleteShader, DELETESHADER)                                                                            \
    X(DeleteTextures, DELETETEXTURES)                                                                        \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                                                                \
    X(DepthFunc, DEPTHFUNC)                                                                                  \
    X(DepthMask, DEPTHMASK)                                                                                  \
    X(Disable, DISABLE)                                                                                      \
    X(DrawArrays, DRAWARRAYS)                                                                                \
    X(DrawElements, DRAWELEMENTS)                                                                            \
    X(Enable, ENABLE)                                                                                        \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                                      \
    X(Finish, FINISH)                                                                                        \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                                                      \
    X(FrontFace, FRONTFACE)                                                                                  \
    X(GenBuffers, GENBUFFERS)                                                                                \
    X(GenFramebuffers, GENFRAMEBUFFERS)                                                                      \
    X(GenRenderbuffers, GENRENDERBUFFERS)                                                                    \
    X(GenTextures, GENTEXTURES)                                                                              \
    X(GenVertexArrays, GENVERTEXARRAYS)                                                                      \
    X(GetError, GETERROR)                                                                                    \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                                  \
    X(GetProgramiv, GETPROGRAMIV)                                                                            \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                                    \
    X(GetShaderiv, GETSHADERIV)                                                                              \
    X(GetString, GETSTRING)                                                                                  \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                                \
    X(LinkProgram, LINKPROGRAM)                                                                              \
    X(PixelStorei, PIXELSTOREI)                                                                              \
    X(ReadPixels, READPIXELS)                                                                                \
    X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE)                                        \
    X(ShaderSource, SHADERSOURCE)                                                                            \
    X(TexImage2D, TEXIMAGE2D)                                                                                \
    X(TexParameteri, TEXPARAMETERI)                                                                          \
    X(Uniform1f, UNIFORM1F)                                                                                  \
    X(Uniform1i, UNIFORM1I)                                                                                  \
    X(Uniform2f, UNIFORM2F)                                                                                  \
    X(Uniform3f, UNIFORM3F)                                                                                  \
    X(Uniform4f, UNIFORM4F)                                                                                  \
    X(UniformMatrix3fv, UNIFORMMATRIX3FV)                                                                    \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                                                    \
    X(UseProgram, USEPROGRAM)                                                                                \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                              \
    X(Viewport, VIEWPORT)

// A plain set of function pointers with no ownership and no link to a particular context. Being
// copyable as a whole, it lets LoadGl fill a local one and assign it in a single step once each
// lookup has succeeded, so callers do not see a half-filled table after a failure.
struct GlFunctions {
// Turns X(Clear, CLEAR) into "PFNGLCLEARPROC Clear = nullptr;". The typed pointer gives
// gl.Clear(...) the same argument checks as a declared function, and the null default marks it as
// not loaded yet.
#define TA_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    // No semicolon follows, since the macro already ends each member with its own. The helper
    // macro is undefined straight afterwards so that it does not leak into the files that include
    // this header.
    TA_GL_FUNCTIONS(TA_GL_MEMBER)
#undef TA_GL_MEMBER
};

// Defined once in Gl.cpp and shared by the whole program. There is one table, not one per context:
// loading again for another context replaces the pointers for all callers. Nothing here locks it,
// so the load has to be over before another thread reads it.
extern GlFunctions gl;

using GlProcLoader = void* (*)(const char* name);

// Loads every function through getProc for the current context; false (with an error line naming
// the first missing function) when one is missing.
bool LoadGl(GlProcLoader getProc);
// Whether the context is OpenGL ES (read from GL_VERSION once loaded).
bool IsGlesContext();
// "GL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (...)", for the log.
const char* DescribeContext();

} // namespace engine::gfx
