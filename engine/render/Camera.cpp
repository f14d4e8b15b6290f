/*
 * Picks the main camera from the world's enabled list and converts between world space and screen
 * pixels. ViewMatrix and ProjectionMatrix are the common base: ProjectionFor stores both for
 * placing many points, and ScreenPointToRay inverts their product to go the other way. The list is
 * kept by OnEnable, OnDisable and the destructor.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

using Cameras = EnabledList<Camera>;

constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNear = 0.001f;

} // namespace

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
    Camera* best = nullptr;
    for (Camera* camera : Cameras::Of(world)) {
        // Strictly greater, so the earlier enabled camera wins a tie.
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The conjugate of a unit quaternion is its inverse. The translation is applied to a point
    // first, then the rotation, which undoes the object's placement.
    const Mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return glm::translate(rotation, -t.Position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov =
        std::isfinite(fieldOfView) ? math::Clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView) : 60.0f;
    const float zNear = std::isfinite(nearClipPlane) && nearClipPlane > kMinNear ? nearClipPlane : kMinNear;
    // The far plane must lie clearly beyond the near one or the depth range collapses: near 0.3
    // with far 0.3 becomes far 300.
    const float zFar =
        std::isfinite(farClipPlane) && farClipPlane > zNear * 1.001f ? farClipPlane : zNear * 1000.0f;
    // Written as a negation so that NaN is caught too.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    // Left-handed: the camera looks down +z, as the world's yaw convention has it.
    return glm::perspectiveLH_NO(fov * math::Deg2Rad, aspect, zNear, zFar);
}

std::optional<Vec3> Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    return ProjectionFor(screenSize).WorldToScreenPoint(world);
}

ScreenProjection Camera::ProjectionFor(Vec2 screenSize) const {
    return ScreenProjection{
        ViewMatrix(), ProjectionMatrix(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f), screenSize};
}

std::optional<Vec3> ScreenProjection::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 inView = view * Vec4(world, 1.0f);
    // Must come before the division: clip.w equals this z, so zero would divide by zero and a
    // negative value would mirror the point onto the screen.
    if (inView.z <= 0.0f) return std::nullopt;
    const Vec4 clip = projection * inView;
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 to pixels: x = 0.5 on a width of 800 gives 600.
    return Vec3((ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y, inView.z);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const Vec2 ndc{screenSize.x > 0.0f ? screenPoint.x / screenSize.x * 2.0f - 1.0f : 0.0f,
                   screenSize.y > 0.0f ? screenPoint.y / screenSize.y * 2.0f - 1.0f : 0.0f};
    // Depth runs from -1 at the near plane to 1 at the far plane, so the ray starts on the near
    // plane, not at the camera's position.
    const Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    const Vec3 from = Vec3(nearPoint) / nearPoint.w;
    const Vec3 to = Vec3(farPoint) / farPoint.w;
    return Ray{from, math::normalise(to - from)};
}

void Camera::OnEnable() {
    Cameras::Add(this);
}
void Camera::OnDisable() {
    Cameras::Remove(this);
}
Camera::~Camera() {
    // Covers a camera destroyed while enabled; removing one that is not listed changes nothing.
    Cameras::Remove(this);
}

} // namespace engine
