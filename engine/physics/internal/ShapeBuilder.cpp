/*
 * Turns a collider's description and its object's world scale into a Bullet shape. RefreshShape
 * picks a builder by kind, then records the description and scale it used, which later pose and
 * point calculations read back. Mesh colliders go further: their vertices are thinned into a
 * cached unscaled hull, and the scaled copy may wait until FillPoints makes it. The two pose
 * functions read the recorded description, so they must run after a refresh.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/HullRay.h"
#include "engine/physics/internal/HullShape.h"

#include <LinearMath/btConvexHullComputer.h>
#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Sizes under this mark the collider empty, and are raised to it so that Bullet still gets a shape
// with some extent.
constexpr float kMinSize = 1e-6f;
// Beyond this many distinct vertices a mesh is reduced to its hull's corners first.
constexpr std::size_t kMaxCloudPoints = 64;

float Largest(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CollectHull(ColliderBody& body, const Mesh& mesh) {
    std::vector<Vec3>& hull = body.hull;
    hull.clear();
    std::size_t skipped = 0;
    const std::vector<Vec3>& vertices = mesh.Vertices();
    // Up to 256 vertices the linear search is cheap enough and keeps mesh order. Larger meshes
    // take duplicates too, and lose them in the sort below.
    const bool small = vertices.size() <= 4 * kMaxCloudPoints;
    for (const Vec3& v : vertices) {
        if (!Finite(v)) {
            ++skipped;
            continue;
        }
        // A generated box repeats each corner for every face it touches; keep each point once.
        if (small && std::find(hull.begin(), hull.end(), v) != hull.end()) continue;
        hull.push_back(v);
    }
    if (skipped > 0)
        Log::Error("MeshCollider on '{}': {} vertices are not finite numbers and were left out of the shape",
                   body.collider->gameObject().Name(), skipped);
    if (!small) {
        // Sorting puts equal points side by side, which std::unique needs. The ordering holds only
        // because non-finite vertices were left out above.
        std::sort(hull.begin(), hull.end(), [](const Vec3& a, const Vec3& b) {
            if (a.x != b.x) return a.x < b.x;
            if (a.y != b.y) return a.y < b.y;
            return a.z < b.z;
        });
        hull.erase(std::unique(hull.begin(), hull.end()), hull.end());
    }
    // Room for a small hull's face planes (HullRay), made when a ray first asks: the first hull takes it.
    if (hull.size() <= kMostPlanePoints) body.planes.reserve(kMostPlanes);
    // An empty hull also leaves here, so taking the address of its first element below is valid.
    if (hull.size() <= kMaxCloudPoints) return;
    btConvexHullComputer computer;
    computer.compute(&hull[0].x, sizeof(Vec3), static_cast<int>(hull.size()), 0.0f, 0.0f);
    hull.clear();
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.push_back(ToVec3(computer.vertices[i]));
}

// A newly made shape carries no tag, so this runs after each replacement. The shape holds the
// body's address, which must stay put while the shape lives.
void Tag(ColliderBody& body) {
    body.shape->setUserPointer(&body);
    body.shape->setUserIndex(kColliderTag);
}

bool RefreshBox(ColliderBody& body, const ColliderShape& desc, const Vec3& scale) {
    Vec3 half = glm::abs(desc.size) * scale * 0.5f;
    // Only the largest side counts: a size of (2, 0, 2) at scale 1 is not empty, and its flat axis
    // is raised to the minimum.
    body.empty = Largest(half) < kMinSize;
    half = glm::max(half, Vec3(kMinSize));
    auto* box = static_cast<btBoxShape*>(body.shape.get());
    // Unchanged extents keep the old object, which spares the caller a compound rebuild or a pair
    // reset.
    if (box && (box->getHalfExtentsWithMargin() - ToBt(half)).fuzzyZero()) return false;
    body.shape = std::make_unique<btBoxShape>(ToBt(half));
    return true;
}

bool RefreshSphere(ColliderBody& body, const ColliderShape& desc, const Vec3& scale) {
    // The largest axis sets the radius, since a sphere cannot stretch: 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    float radius = std::abs(desc.radius) * Largest(scale);
    body.empty = radius < kMinSize;
    radius = std::max(radius, kMinSize);
    if (body.shape) {
        // Resized in place, so holders of the pointer keep a valid shape and false is returned.
        static_cast<btSphereShape*>(body.shape.get())->setUnscaledRadius(radius);
        return false;
    }
    body.shape = std::make_unique<btSphereShape>(radius);
    return true;
}

// Makes a new shape on each call, so the caller must always swap it in.
bool RefreshCapsule(ColliderBody& body, const ColliderShape& desc, const Vec3& scale) {
    int axis = desc.direction;
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; the capsule stands on y",
                   body.collider->gameObject().Name(), axis);
        axis = 1;
    }
    float across = axis == 0   ? std::max(scale.y, scale.z)
                   : axis == 1 ? std::max(scale.x, scale.z)
                               : std::max(scale.x, scale.y);
    float radius = std::abs(desc.radius) * across;
    float height = std::abs(desc.height) * scale[axis];
    body.empty = radius < kMinSize;
    radius = std::max(radius, kMinSize);
    // Height includes both caps: height 2 with radius 0.5 leaves a cylinder of 1, while height 0.8
    // leaves 0, a plain ball.
    float cylinder = std::max(0.0f, height - 2.0f * radius);
    if (axis == 0)
        body.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 1)
        body.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    else
        body.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return true;
}

bool RefreshHull(ColliderBody& body, const ColliderShape& desc, const Vec3& signedScale) {
    // The unscaled hull is collected again only for another mesh or a new version of it; a change
    // of scale alone reuses it.
    if (desc.mesh != body.mesh || (desc.mesh && desc.mesh->Version() != body.meshVersion)) {
        body.mesh = desc.mesh;
        body.meshVersion = desc.mesh ? desc.mesh->Version() : 0;
        // Planes made from the previous hull no longer fit the new points.
        body.planesMade = false;
        if (desc.mesh)
            CollectHull(body, *desc.mesh);
        else
            body.hull.clear();
        // Starting from a real point keeps the origin out of the box when the mesh lies away from
        // it.
        body.hullLo = body.hullHi = body.hull.empty() ? Vec3(0.0f) : body.hull[0];
        for (const Vec3& point : body.hull) {
            body.hullLo = glm::min(body.hullLo, point);
            body.hullHi = glm::max(body.hullHi, point);
        }
    }
    // The scale goes into the points, sign and all, so a mirrored object gets a mirrored hull. A collider of
    // its own gets them when something first reads them (EnsurePoints): a rising segment is rescaled every
    // frame and seldom met. The box is the points' least and greatest coordinates either way: scaling is
    // monotonic, so the hull's own box scaled gives the same bits (HullShape::SetPoints).
    const std::size_t count = body.hull.size();
    // Sized even when filling is put off, because FillPoints writes by index into this same array.
    body.points.resize(count);
    Vec3 lo(0.0f), hi(0.0f);
    if (count > 0 && !body.solidChild && Finite(signedScale)) {
        for (int axis = 0; axis < 3; ++axis) {
            const float s = signedScale[axis];
            // A negative scale swaps the ends: a range of -1 to 3 at scale -2 becomes -6 to 2.
            lo[axis] = (s >= 0.0f ? body.hullLo[axis] : body.hullHi[axis]) * s;
            hi[axis] = (s >= 0.0f ? body.hullHi[axis] : body.hullLo[axis]) * s;
        }
        body.pointsStale = true;
    } else {
        // Solid children of a compound, and scales that are not finite, get their points at once.
        if (count > 0) lo = hi = body.hull[0] * signedScale;
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 point = body.hull[i] * signedScale;
            body.points[i] = ToBt(point);
            lo = glm::min(lo, point);
            hi = glm::max(hi, point);
        }
        body.pointsStale = false;
    }
    body.empty = body.hull.empty() || Largest(glm::abs(signedScale)) < kMinSize;
    bool replaced = false;
    // The hull object is made once; later refreshes hand it new points and report no replacement.
    if (!body.shape) {
        auto cloud = std::make_unique<HullShape>();
        cloud->setMargin(kHullMargin);
        body.shape = std::move(cloud);
        replaced = true;
    }
    if (!body.empty)
        static_cast<HullShape*>(body.shape.get())
            ->SetPoints(body.points.data(), static_cast<int>(count), &lo.x, &hi.x);
    return replaced;
}

} // namespace

// Relies on RefreshShape having sized the points and stored the signed scale, so the result
// matches the box already given to the shape.
void FillPoints(ColliderBody& body) {
    body.pointsStale = false;
    for (std::size_t i = 0; i < body.hull.size(); ++i)
        body.points[i] = ToBt(body.hull[i] * body.scale);
}

bool RefreshShape(ColliderBody& body, const ColliderShape& desc, const Vec3& worldScale) {
    // Boxes, spheres and capsules are symmetric, so mirroring is dropped for them; only the mesh
    // case receives the signed scale.
    Vec3 scale = glm::abs(worldScale);
    bool replaced = false;
    switch (desc.kind) {
    case ColliderShape::Kind::Box:
        replaced = RefreshBox(body, desc, scale);
        break;
    case ColliderShape::Kind::Sphere:
        replaced = RefreshSphere(body, desc, scale);
        break;
    case ColliderShape::Kind::Capsule:
        replaced = RefreshCapsule(body, desc, scale);
        break;
    case ColliderShape::Kind::Mesh:
        replaced = RefreshHull(body, desc, worldScale);
        break;
    }
    body.desc = desc;
    // Kept with its sign, because SyncCollider compares it with the transform's scale to detect a
    // change.
    body.scale = worldScale;
    if (replaced) Tag(body);
    return replaced;
}

btTransform WorldPoseOf(const ColliderBody& body) {
    const Transform& t = *body.transform;
    // Mesh points are already relative to the object's origin, so the centre offset applies only
    // to the other kinds.
    Vec3 position =
        body.desc.kind == ColliderShape::Kind::Mesh ? t.Position() : t.TransformPoint(body.desc.center);
    return ToBt(position, t.Rotation());
}

btTransform LocalPoseOf(const ColliderBody& body, const Transform& bodyTransform) {
    btTransform bodyPose = ToBt(bodyTransform.Position(), bodyTransform.Rotation());
    // With no rotation, a body at (5, 0, 0) and a shape at (5, 2, 0) give (0, 2, 0). The body's
    // scale is not divided out, since the shape already has its world size.
    return bodyPose.inverse() * WorldPoseOf(body);
}

} // namespace engine::detail
