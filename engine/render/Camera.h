#pragma once
// A perspective camera: looks along its object's +z with +y up, a vertical field of view, near and far
// planes and the colour the frame is cleared to. The renderer draws through Camera::Main(); a camera
// rig moves the camera's object and may set fieldOfView each frame.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

#include <optional>

namespace engine {

class World;

// A ray from a point in a direction (unit length).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// A camera's view and projection for one screen, made once for the many points a frame places.
struct ScreenProjection {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec2 screenSize{0.0f};
    // As Camera::WorldToScreenPoint.
    std::optional<Vec3> WorldToScreenPoint(const Vec3& world) const;
};

class Camera final : public Behaviour {
public:
    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth);
    }

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.75f, 0.86f, 0.96f, 1.0f};
    float depth = 0.0f; // the highest depth is the main camera; ties go to the one enabled first

    // The camera frames are drawn through in the current World: enabled, highest depth, then the
    // earliest enabled; nullptr when there is none.
    static Camera* Main();
    static Camera* Main(const World& world);

    // World to camera space (+z ahead, +y up, +x right); the object's scale is ignored.
    Mat4 ViewMatrix() const;
    // Camera space to clip space for a width / height ratio; odd values (fov outside (0, 180), far <=
    // near, aspect <= 0) are brought back to something drawable.
    Mat4 ProjectionMatrix(float aspect) const;
    // The point in screen pixels (origin bottom-left) and its distance ahead of the camera in z;
    // none for a point at or behind the camera plane.
    std::optional<Vec3> WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    // The view and projection WorldToScreenPoint uses for that screen, as they stand now.
    ScreenProjection ProjectionFor(Vec2 screenSize) const;
    // The ray from the camera through a point in screen pixels (origin bottom-left).
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

} // namespace engine
