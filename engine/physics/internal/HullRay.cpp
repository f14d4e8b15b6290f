#include "engine/physics/internal/HullRay.h"

#include "engine/physics/internal/HullShape.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// How far past the hull's margin a ray must stay, or start, to be answered here: Bullet's cast reports a
// hit within a centimetre of the surface.
constexpr btScalar kClearance = 0.02f;

// The part t0..t1 of the segment p + t d, t in [0, 1], inside the planes pushed out by grow.
struct Span {
    btScalar t0 = 0, t1 = 1;
    bool Empty() const { return t0 > t1; }
    // a: the start's signed distance to the plane (outside > 0); b: the segment's along its normal.
    void Clip(btScalar a, btScalar b, btScalar grow) {
        if (b == 0) {
            if (a > grow) t0 = 2; // outside along the whole segment
            return;
        }
        const btScalar t = (grow - a) / b;
        if (b > 0)
            t1 = std::min(t1, t);
        else
            t0 = std::max(t0, t);
    }
};

// Whether a ray meets a box collider, from its faces (the half extents include the margin, as Bullet's
// support points do). Only a hit is answered: Bullet's cast gives up on a flat box after its last
// iteration and reports a hit, even a hand's breadth off it, so a clear miss is left to Bullet too.
RayVerdict JudgeBoxRay(const btBoxShape& shape, const btVector3& start, const btVector3& along,
                       btScalar length) {
    const btVector3& half = shape.getHalfExtentsWithMargin();
    Span core;
    bool startsClear = false;
    for (int axis = 0; axis < 3; ++axis)
        for (const btScalar side : {btScalar(1), btScalar(-1)}) {
            const btScalar a = side * start[axis] - half[axis];
            startsClear = startsClear || a > kClearance;
            core.Clip(a, side * along[axis], 0);
        }
    // From well outside, well into the box before the segment's end.
    if (startsClear && !core.Empty() && (core.t1 - core.t0) * length > kClearance &&
        core.t0 * length < length - kClearance)
        return RayVerdict::Hits;
    return RayVerdict::Unsure;
}

} // namespace

void MakeHullPlanes(const std::vector<Vec3>& points, std::vector<btVector4>& planes) {
    planes.clear();
    const std::size_t count = points.size();
    if (count < 4 || count > kMostPlanePoints) return;
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float extent = std::max(hi.x - lo.x, std::max(hi.y - lo.y, hi.z - lo.z));
    if (!(extent > 0.0f)) return;
    const float tolerance = 1e-5f * extent;
    // Every plane through three of the points with all the others on one side is a face's.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            for (std::size_t k = j + 1; k < count; ++k) {
                Vec3 normal = glm::cross(points[j] - points[i], points[k] - points[i]);
                const float length = glm::length(normal);
                if (!(length > 1e-6f * extent * extent)) continue; // three in a line
                normal /= length;
                float offset = glm::dot(normal, points[i]);
                float below = 0.0f, above = 0.0f;
                for (const Vec3& p : points) {
                    const float d = glm::dot(normal, p) - offset;
                    below = std::min(below, d);
                    above = std::max(above, d);
                    if (below < -tolerance && above > tolerance) break;
                }
                if (above > tolerance) {
                    if (below < -tolerance) continue; // points on both sides: not a face
                    normal = -normal;
                    offset = -offset;
                }
                const bool known = std::any_of(planes.begin(), planes.end(), [&](const btVector4& q) {
                    return normal.x * q.x() + normal.y * q.y() + normal.z * q.z() > 1.0f - 1e-5f &&
                           std::abs(offset - q.w()) <= tolerance;
                });
                if (!known) planes.emplace_back(normal.x, normal.y, normal.z, offset);
            }
    if (planes.size() < 4) planes.clear(); // flat: no volume to go through
}

RayVerdict JudgeRay(ColliderBody& body, const btTransform& pose, const btVector3& from, const btVector3& to) {
    const bool isBox = body.desc.kind == ColliderShape::Kind::Box;
    if (!(isBox || body.desc.kind == ColliderShape::Kind::Mesh) || !body.shape) return RayVerdict::Unsure;
    const btVector3 start = pose.invXform(from);
    const btVector3 along = pose.invXform(to) - start;
    const btScalar length = along.length();
    if (!(length > 1e-6f)) return RayVerdict::Unsure;
    if (isBox) return JudgeBoxRay(static_cast<const btBoxShape&>(*body.shape), start, along, length);
    // Clear of the points' box (margin included) in the hull's own frame: no planes needed.
    btVector3 lo, hi;
    static_cast<const HullShape&>(*body.shape).LocalBox(lo, hi);
    Span box;
    for (int axis = 0; axis < 3; ++axis) {
        box.Clip(start[axis] - hi[axis], along[axis], kClearance);
        box.Clip(lo[axis] - start[axis], -along[axis], kClearance);
    }
    if (box.Empty()) return RayVerdict::Misses;
    if (!body.planesMade) {
        MakeHullPlanes(body.hull, body.planes);
        body.planesMade = true;
    }
    if (body.planes.empty()) return RayVerdict::Unsure;
    const Vec3 scale = body.scale;
    if (!(std::abs(scale.x) > 1e-6f && std::abs(scale.y) > 1e-6f && std::abs(scale.z) > 1e-6f))
        return RayVerdict::Unsure;
    // The points Bullet reads are the hull's times the scale: the same planes, with normals divided by it.
    const btScalar grow = kHullMargin + kClearance;
    Span core, clear;
    bool startsClear = false;
    for (const btVector4& plane : body.planes) {
        btVector3 normal(plane.x() / scale.x, plane.y() / scale.y, plane.z() / scale.z);
        const btScalar size = normal.length();
        normal /= size;
        const btScalar a = normal.dot(start) - plane.w() / size;
        const btScalar b = normal.dot(along);
        startsClear = startsClear || a > grow;
        core.Clip(a, b, 0);
        clear.Clip(a, b, grow);
    }
    if (clear.Empty()) return RayVerdict::Misses;
    // From well outside, well into the hull before the segment's end.
    if (startsClear && !core.Empty() && (core.t1 - core.t0) * length > kClearance &&
        core.t0 * length < length - kClearance)
        return RayVerdict::Hits;
    return RayVerdict::Unsure;
}

} // namespace engine::detail
