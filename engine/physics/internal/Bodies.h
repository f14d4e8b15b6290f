#pragma once
// What physics keeps for each collider, rigid body and watched transform.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"

#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace engine::detail {

struct PhysicsWorldImpl;
struct RigidbodyBody;

// Bullet user indices telling what a collision object or shape stands for.
enum BodyTag : int { kColliderTag = 0x5A01, kRigidbodyTag = 0x5A02 };

// How a body takes part in pairs.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// One watched transform and the physics components on its object.
struct TransformNode final : TransformWatcher {
    PhysicsWorldImpl* impl = nullptr;
    Transform* transform = nullptr;
    struct ColliderBody* colliders = nullptr; // linked through nextOnNode, in registration order
    RigidbodyBody* rigidbody = nullptr;
    bool queued = false;

    void OnTransformChanged(Transform&) override;
};

struct alignas(64) ColliderBody {
    // What the sync of a moved or rescaled collider and the pair test read, together in its first
    // cache line.
    const GameObject* gameObject = nullptr; // the collider's, read by every pair test for its layer
    const Transform* transform = nullptr;   // the collider's
    TransformNode* node = nullptr;          // while active
    ColliderBody* nextOnNode = nullptr;
    std::unique_ptr<btCollisionObject> object;
    RigidbodyBody* owner = nullptr;
    std::uint64_t syncedVersion = 0;
    bool shapeDirty = true;
    bool attachDirty = true;
    bool solidChild = false;
    bool inWorld = false;
    bool trigger = false;
    bool placed = false;
    bool controller = false;
    // Whether its collider is enabled; a disabled collider keeps its body for when it comes back.
    bool active = false;
    // A trigger of a rigid body that Bullet still has where the body's move put it, while its transform
    // has followed the body to where the step left it (PhysicsWorldImpl::staleTriggers).
    bool stale = false;
    // The world version less the transform's own rescales when last posed: unchanged, only its own scale
    // moved.
    std::uint64_t posedKey = ~std::uint64_t{0};

    // Shape, rebuilt when the description or the world scale changes.
    Vec3 scale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape desc;
    bool empty = true; // no size: takes no part until it grows
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    std::vector<Vec3> hull;          // distinct mesh vertices, unscaled
    Vec3 hullLo{0.0f}, hullHi{0.0f}; // their box
    std::vector<btVector3> points;   // the hull scaled; the point cloud shape reads them in place
    bool pointsStale = false;        // not made yet for the present scale (EnsurePoints)
    std::vector<btVector4> planes;   // the hull's face planes, unscaled, made when a ray first asks (HullRay)
    bool planesMade = false;

    // Placement: a child of its rigid body's compound (at childIndex), or a body of its own (object).
    int childIndex = -1;
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    std::size_t index = 0; // in PhysicsWorldImpl::colliders

    Motion GetMotion() const;
    int Layer() const { return gameObject->Layer(); }
};

struct RigidbodyBody {
    Rigidbody* rigidbody = nullptr;
    TransformNode* node = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    // A lone solid at the body's origin is the body's shape itself, sparing Bullet the compound.
    ColliderBody* direct = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderBody*> solids;   // compound children, in attach order
    std::vector<ColliderBody*> triggers; // triggers that follow this body
    std::uint32_t childLayers = 0;       // layers of the solids, as bits
    std::uint32_t childCollideMask = 0;  // layers any solid collides with
    bool kinematic = false;
    bool inWorld = false;

    bool rebuildCompound = true;
    bool compoundDirty = true;
    bool settingsDirty = true;
    bool teleport = true;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t syncedVersion = 0;

    Motion GetMotion() const { return kinematic ? Motion::Kinematic : Motion::Dynamic; }
};

inline Motion ColliderBody::GetMotion() const {
    if (owner) return owner->GetMotion();
    return controller ? Motion::Kinematic : Motion::Static;
}

// The collider a contact or hit on a collision object stands for; childIndex
// picks the child when the object is a rigid body's compound.
ColliderBody* ColliderOf(const btCollisionObject* object, int childIndex);
ColliderBody* ColliderOfShape(const btCollisionShape* shape);

} // namespace engine::detail
