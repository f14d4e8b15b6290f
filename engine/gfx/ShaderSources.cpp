/*
 * Holds the GLSL bodies, without version lines, that ShaderProgram::Build compiles in pairs.
 * Uniform names must match the table there, and attribute locations must match the vertex layouts
 * bound for drawing; the mesh shader's 0 and 1 are the position and normal MeshCache sets up. Each
 * fragment stage's inputs repeat its vertex stage's outputs by name and type. In the curtain
 * shader a uRadius of 0 covers the whole rectangle, while 1.02 clears it right to the corners,
 * where d is 1.
 */
#include "engine/gfx/ShaderSources.h"

namespace engine::gfx::shaders {

// Lit per vertex: the meshes are low-poly with a normal per face corner, so the picture is the same as
// per pixel, and a software rasteriser's pixel work stays one colour read.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uBaseColor;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;       // 1 lit, 0 unlit
uniform vec3 uCameraPos;
uniform float uSmoothness;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    float size = length(n);
    n = size > 1e-6 ? n / size : vec3(0.0, 1.0, 0.0);
    vec3 toLight = -uLightDir;
    // Wrapped diffuse keeps the shadow side soft, as a bright toy-like look wants.
    float diffuse = max((dot(n, toLight) + 0.35) / 1.35, 0.0);
    float sky = 0.82 + 0.18 * n.y;
    vec3 toEye = normalize(uCameraPos - world.xyz);
    vec3 halfway = normalize(toEye + toLight);
    float highlight = pow(max(dot(n, halfway), 0.0), 24.0) * uSmoothness * 0.5;
    vec3 lit = uBaseColor.rgb * (uAmbient * sky + uLightColor * diffuse) + uLightColor * highlight;
    vColor = vec4(mix(uBaseColor.rgb, lit, uLit), uBaseColor.a);
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Positions are in world space already, so there is no model matrix. Opacity travels with each
// vertex, so shadows of different strength can share a draw.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner; // xy: -1..1 across the disc, z: opacity
uniform mat4 uViewProj;
out vec3 vCorner;
void main() {
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Full strength out to r = 0.3, half at 0.65 and nothing from 1.0 on, so the corners of a square,
// at r = 1.41, stay invisible.
const char* const kShadowFragment = R"(
in vec3 vCorner;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner.xy);
    float soft = 1.0 - smoothstep(0.3, 1.0, r);
    fragColor = vec4(uColor.rgb, uColor.a * vCorner.z * soft);
}
)";

// All corners of a particle share aCenter and are pushed out along the camera's axes, which keeps
// the square facing the viewer. The 0.5 makes the size a full width: with size 2, corner (1, 1)
// moves one unit right and one up.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec3 aCorner; // xy: -1..1, z: size
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner.xy;
    vColor = aColor;
    vec3 world = aCenter + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aCorner.z);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Solid out to r = 0.55, then fading to nothing at 1.0, with half the alpha left at 0.775; this
// rounds off the square.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// World-space ends with a colour per vertex, so lines of different colours fit in one draw.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixels to clip space with the origin at the bottom left and y upward: on a 1920 x 1080
// screen (0, 0) becomes (-1, -1) and (960, 540) becomes (0, 0). vPixel is passed on for the
// curtain, which measures distances in pixels.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vPixel;
out vec2 vUv;
void main() {
    vPixel = aPixel;
    vUv = aUv;
    gl_Position = vec4(aPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The tint multiplies alpha as well as colour, so lowering uColor.a fades the whole image.
const char* const kUiFragment = R"(
in vec2 vPixel;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
)";

// Must match CurtainCoverage (engine/render/CurtainShape.cpp): the hole's radius is in units of the
// rectangle's half-diagonal, with a rim of 0.02 of it.
const char* const kCurtainFragment = R"(
in vec2 vPixel;
in vec2 vUv;
uniform vec4 uColor;
uniform vec2 uRectMin;
uniform vec2 uRectSize;
uniform float uRadius;
out vec4 fragColor;
void main() {
    float halfDiagonal = max(length(uRectSize) * 0.5, 1e-6);
    float d = length(vPixel - (uRectMin + uRectSize * 0.5)) / halfDiagonal;
    float cover = smoothstep(uRadius - 0.02, uRadius, d);
    // A little lighter toward the rim, so the closing circle reads as a shape.
    float rim = clamp(1.0 - (d - uRadius) * 4.0, 0.0, 1.0) * smoothstep(0.0, 0.1, uRadius);
    vec3 color = uColor.rgb * (1.0 + 0.18 * rim);
    fragColor = vec4(color, uColor.a * cover);
}
)";

} // namespace engine::gfx::shaders
