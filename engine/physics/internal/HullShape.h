#pragma once
// A mesh collider's shape: Bullet's point cloud, with its local box found straight from the points.
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <algorithm>

namespace engine::detail {

// Aligned, and allocated through Bullet, as its base.
class HullShape final : public btConvexPointCloudShape {
public:
    // Points the shape reads in place from now on, unscaled by Bullet. Bullet's own box (the support
    // point along each axis, both ways, through a dot product with that axis) is each axis's least
    // and greatest coordinate, which a rising trail segment needs every frame: found here directly,
    // it comes out the same, bit for bit, for a tenth of the work.
    void SetPoints(btVector3* points, int count) {
        if (count <= 0) {
            setPoints(points, count, true);
            return;
        }
        float lo[3] = {points[0].x(), points[0].y(), points[0].z()};
        float hi[3] = {lo[0], lo[1], lo[2]};
        for (int i = 1; i < count; ++i)
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], points[i][axis]);
                hi[axis] = std::max(hi[axis], points[i][axis]);
            }
        SetPoints(points, count, lo, hi);
    }
    // The same, with the points' least and greatest coordinates (x, y, z) found by the caller. Of two
    // equal coordinates either may be taken: the only equal floats that differ, 0 and -0, come out
    // the same once the margin is added.
    void SetPoints(btVector3* points, int count, const float* lo, const float* hi) {
        setPoints(points, count, false);
        btVector3 boxMin, boxMax;
        getCachedLocalAabb(boxMin, boxMax); // keeps the lanes Bullet's own computation leaves alone
        const btScalar margin = getMargin();
        for (int axis = 0; axis < 3; ++axis) {
            boxMin[axis] = lo[axis] - margin;
            boxMax[axis] = hi[axis] + margin;
        }
        setCachedLocalAabb(boxMin, boxMax);
    }
    // The box of the points, margin included, in the shape's own frame.
    void LocalBox(btVector3& boxMin, btVector3& boxMax) const { getCachedLocalAabb(boxMin, boxMax); }
};

} // namespace engine::detail
