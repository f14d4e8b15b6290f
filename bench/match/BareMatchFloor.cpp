/*
 * Replays a recorded match on a bare Bullet world and counts the new contacts and the rays it
 * took. The constructor builds the bodies, then the colliders that refer to them by index, and
 * applies the first recorded frame as the starting state. StepFrame then moves through the
 * recording one frame at a time: shape and switch changes go in through Apply, poses and the
 * physics step follow on frames that had one, and probes and ground checks run last. Poses come
 * from the recording, so ray results steer no body; they decide only how many more rays are cast.
 */
#include "BareMatchFloor.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <utility>
#include <vector>

namespace matchbench {
namespace {

using engine::Vec3;

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const engine::Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

constexpr int kProbeDelay = 5;         // frames between a computer car's probes on a clear way
constexpr int kGroundCheckFrames = 18; // 0.3 s at the host's frame
constexpr float kFanStep = 10.0f;
constexpr float kFanLimit = 90.0f;
constexpr float kHullMargin = 0.005f;

// One recorded collider. A standalone one or a body's trigger enters the world through object; a
// body's solid lends only its shape to the body, so its own object stays out of the world.
struct Object {
    const MatchRecording::Collider* info = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> hull;   // unscaled
    std::vector<btVector3> points; // scaled, read in place by the point cloud
    btCollisionObject object;      // a standalone collider or a body's trigger
    btTransform local;             // a body's collider: its place on the body
    Vec3 scale{1.0f};
    bool on = false;
    bool inWorld = false;
};

struct Body {
    const MatchRecording::Body* info = nullptr;
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> body;
    std::vector<Object*> solids, triggers;
    bool inWorld = false;
    int probeWait = kProbeDelay;
    int probeDelay = kProbeDelay;
    int groundWait = 0;
    bool grounded = false;
};

} // namespace

struct BareMatchFloor::State {
    explicit State(const MatchRecording& r) : recording(r) {}
    const MatchRecording& recording;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet and the bodies' lists keep raw pointers to these, so each element lives behind its
    // own unique_ptr and stays put as the vectors grow.
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<std::unique_ptr<Body>> bodies;
    std::uint32_t movingLayers = 0;
    std::size_t frame = 0;
    std::vector<std::pair<const void*, const void*>> touching, previous;
    long enters = 0;
    long rays = 0;

    int Group(const Object& o) const { return 1 << o.info->layer; }
    // Pairs need a moving side: a standalone collider only meets the layers bodies' colliders are on.
    int Mask(const Object& o) const {
        // For example, a standalone collider with the layer mask 0b1110, when bodies' colliders
        // are only on layer 2, gets 0b0100.
        std::uint32_t mask = recording.layerMasks[static_cast<std::size_t>(o.info->layer)];
        return static_cast<int>(o.info->body < 0 ? mask & movingLayers : mask);
    }

    void Reshape(Object& o) {
        const MatchRecording::Collider& info = *o.info;
        const Vec3 scale = glm::abs(o.scale);
        switch (info.kind) {
        case MatchRecording::Kind::Box:
            o.shape =
                std::make_unique<btBoxShape>(Bt(glm::max(glm::abs(info.size) * scale * 0.5f, Vec3(1e-6f))));
            break;
        case MatchRecording::Kind::Sphere:
            o.shape = std::make_unique<btSphereShape>(std::abs(info.radius) *
                                                      std::max(scale.x, std::max(scale.y, scale.z)));
            break;
        case MatchRecording::Kind::Mesh: {
            if (!o.shape) {
                auto cloud = std::make_unique<btConvexPointCloudShape>();
                cloud->setMargin(kHullMargin);
                o.shape = std::move(cloud);
            }
            o.points.resize(o.hull.size());
            for (std::size_t i = 0; i < o.hull.size(); ++i)
                o.points[i] = o.hull[i] * Bt(o.scale);
            // The cloud keeps a pointer to points, not a copy, and the resize may have moved the
            // buffer, so the pointer is handed over again after each refill. The final true makes
            // Bullet recompute the local bounds.
            static_cast<btConvexPointCloudShape*>(o.shape.get())
                ->setPoints(o.points.data(), static_cast<int>(o.points.size()), true);
            break;
        }
        }
        o.object.setCollisionShape(o.shape.get());
    }

    btTransform StandalonePose(const MatchRecording::Change& c, const Object& o) const {
        Vec3 position = c.position;
        // A box or sphere is built around its own origin, so the recorded center is scaled, turned
        // and added here: center (0, 1, 0) at scale 2, unrotated at (5, 0, 0), lands at (5, 2, 0).
        if (o.info->kind != MatchRecording::Kind::Mesh) position += c.rotation * (o.info->center * c.scale);
        return btTransform(Bt(c.rotation), Bt(position));
    }

    void RebuildBody(Body& b) {
        while (b.compound.getNumChildShapes() > 0)
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        Object* lone = nullptr;
        for (Object* solid : b.solids)
            if (solid->on) {
                b.compound.addChildShape(solid->local, solid->shape.get());
                lone = solid;
            }
        // A single enabled solid with no offset or turn becomes the body's shape directly, which
        // spares Bullet the compound around it. The child count is tested first because lone is
        // null when no solid is on.
        const bool direct = b.compound.getNumChildShapes() == 1 && lone->local == btTransform::getIdentity();
        b.body->setCollisionShape(direct ? lone->shape.get() : static_cast<btCollisionShape*>(&b.compound));
        if (!direct) b.compound.recalculateLocalAabb();
        const bool wanted = b.compound.getNumChildShapes() > 0;
        if (wanted && !b.inWorld) {
            int group = 0, mask = 0;
            for (Object* solid : b.solids)
                if (solid->on) group |= Group(*solid), mask |= Mask(*solid);
            world.addRigidBody(b.body.get(), group, mask);
            b.body->forceActivationState(DISABLE_DEACTIVATION);
            b.inWorld = true;
        } else if (!wanted && b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        } else if (b.inWorld) {
            world.updateSingleAabb(b.body.get());
        }
    }

    void Apply(const MatchRecording::Change& c) {
        Object& o = *objects[static_cast<std::size_t>(c.collider)];
        const bool reshaped = c.mesh >= 0 || c.scale != o.scale || !o.shape;
        if (c.mesh >= 0) {
            o.hull.clear();
            for (const Vec3& p : recording.meshes[static_cast<std::size_t>(c.mesh)])
                o.hull.push_back(Bt(p));
        }
        o.scale = c.scale;
        const bool switched = c.on != o.on;
        o.on = c.on;
        if (reshaped) Reshape(o);
        if (o.info->body >= 0 && !o.info->trigger) {
            o.local = btTransform(Bt(c.rotation), Bt(c.position));
            if (reshaped || switched) RebuildBody(*bodies[static_cast<std::size_t>(o.info->body)]);
            return;
        }
        if (o.info->body >= 0) {
            // Only the place on the body is stored; StepFrame turns it into a world transform from
            // the body's pose on physics frames.
            o.local = btTransform(Bt(c.rotation), Bt(c.position));
        } else {
            o.object.setWorldTransform(StandalonePose(c, o));
        }
        if (o.on && !o.inWorld) {
            world.addCollisionObject(&o.object, Group(o), Mask(o));
            o.inWorld = true;
        } else if (!o.on && o.inWorld) {
            world.removeCollisionObject(&o.object);
            o.inWorld = false;
        } else if (o.inWorld) {
            world.updateSingleAabb(&o.object);
        }
    }

    bool Ray(const btVector3& from, const btVector3& direction, float length, int mask) {
        ++rays;
        const btVector3 to = from + direction * length;
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        callback.m_collisionFilterMask = mask;
        world.rayTest(from, to, callback);
        return callback.hasHit();
    }

    // A computer car's probe: straight ahead, and on a wall the fan of turns until one is free.
    void Probe(Body& b) {
        // The wait starts at 5, so the first ray goes out on the fifth call. A clear way sets it
        // back to 5; a wall sets it to 1, which makes the next call probe again.
        if (--b.probeWait > 0) return;
        const btTransform& pose = b.body->getWorldTransform();
        const btVector3 forward = pose.getBasis() * btVector3(0, 0, 1);
        const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
        const btVector3 origin = pose.getOrigin() + forward - up * 0.1f;
        const bool wall = Ray(origin, forward, b.info->probeLength, b.info->wallMask);
        if (wall) FindFreeTurn(origin, forward, b);
        b.probeDelay = wall ? 1 : kProbeDelay;
        b.probeWait = b.probeDelay;
    }

    // Tries 10 degrees to one side, 10 to the other, then 20 and so on up to 90, stopping at the
    // first free direction; a fully blocked car costs 18 rays here. The turn is not returned,
    // since the replay needs only the work of the search.
    void FindFreeTurn(const btVector3& origin, const btVector3& forward, const Body& b) {
        for (float angle = kFanStep; angle <= kFanLimit; angle += kFanStep)
            for (float side : {1.0f, -1.0f}) {
                const btVector3 turn = forward.rotate(btVector3(0, 1, 0), side * angle * SIMD_RADS_PER_DEG);
                if (!Ray(origin, turn, b.info->probeLength, b.info->wallMask)) return;
            }
    }

    void GroundCheck(Body& b, bool active) {
        if (!active) {
            b.grounded = false;
            return;
        }
        // After a check the wait is 18, so 17 calls return here and the 18th casts again. An
        // inactive call clears grounded, so the first active call after it casts without waiting.
        if (b.grounded && --b.groundWait > 0) return;
        b.grounded = true;
        b.groundWait = kGroundCheckFrames;
        Ray(b.body->getWorldTransform().getOrigin() + btVector3(0, 1, 0), btVector3(0, -1, 0), 2.0f,
            b.info->groundMask);
    }

    void GatherContacts() {
        touching.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0) continue;
            const void* a = manifold->getBody0();
            const void* b = manifold->getBody1();
            // Either object may come first in a manifold; ordering the two addresses gives the
            // same pair in every step.
            touching.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(touching.begin(), touching.end());
        for (const auto& pair : touching)
            if (!std::binary_search(previous.begin(), previous.end(), pair)) ++enters;
        std::swap(touching, previous);
    }
};

BareMatchFloor::BareMatchFloor(const MatchRecording& recording) : state_(std::make_unique<State>(recording)) {
    State& s = *state_;
    // Bullet then refreshes only the bounds of active objects on a step. Standalone colliders are
    // marked sleeping below, so Apply has to call updateSingleAabb when one moves.
    s.world.setForceUpdateAllAabbs(false);
    s.world.setGravity(Bt(recording.gravity));
    s.world.getSolverInfo().m_erp2 = 0.8f;
    for (const MatchRecording::Body& info : recording.bodies) {
        auto body = std::make_unique<Body>();
        body->info = &info;
        btRigidBody::btRigidBodyConstructionInfo construction(info.kinematic ? 0.0f : info.mass, nullptr,
                                                              &body->compound);
        body->body = std::make_unique<btRigidBody>(construction);
        if (info.kinematic)
            body->body->setCollisionFlags(body->body->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bits 2, 4 and 8 lock movement along x, y and z, and 16, 32 and 64 lock rotation about
        // them. For example, 80 is 16 + 64, which gives the angular factor (0, 1, 0) and leaves
        // movement free.
        const int c = info.constraints;
        body->body->setAngularFactor(btVector3((c & 16) ? 0 : 1, (c & 32) ? 0 : 1, (c & 64) ? 0 : 1));
        body->body->setLinearFactor(btVector3((c & 2) ? 0 : 1, (c & 4) ? 0 : 1, (c & 8) ? 0 : 1));
        if (!info.gravity) body->body->setGravity(btVector3(0, 0, 0));
        s.bodies.push_back(std::move(body));
    }
    for (const MatchRecording::Collider& info : recording.colliders) {
        auto object = std::make_unique<Object>();
        object->info = &info;
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (info.body >= 0) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->object.setCollisionFlags(flags);
        object->object.forceActivationState(info.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (info.body >= 0) {
            // Must be complete before the first Apply below, because Mask reads it when a
            // standalone collider is added to the world.
            s.movingLayers |= 1u << info.layer;
            Body& body = *s.bodies[static_cast<std::size_t>(info.body)];
            (info.trigger ? body.triggers : body.solids).push_back(object.get());
            // A body's trigger never meets its own body.
            if (info.trigger) {
                object->object.setIgnoreCollisionCheck(body.body.get(), true);
                body.body->setIgnoreCollisionCheck(&object->object, true);
            }
        }
        s.objects.push_back(std::move(object));
    }
    // Where everything stands as the match begins.
    const MatchRecording::Frame& first = recording.frames.front();
    for (std::size_t i = 0; i < first.changesEnd; ++i)
        s.Apply(recording.changes[i]);
    for (std::size_t i = 0; i < first.posesEnd; ++i) {
        const MatchRecording::Pose& pose = recording.poses[i];
        s.bodies[static_cast<std::size_t>(pose.body)]->body->setWorldTransform(
            btTransform(Bt(pose.rotation), Bt(pose.position)));
    }
    // Frame 0 is already in place, so a recording of n frames leaves n - 1 for StepFrame, which
    // looks back one frame and so needs this to be at least 1.
    s.frame = 1;
}

BareMatchFloor::~BareMatchFloor() {
    State& s = *state_;
    // The world holds raw pointers to these objects, and State destroys both vectors before the
    // world because they are declared after it, so everything is taken out first.
    for (auto& body : s.bodies)
        if (body->inWorld) s.world.removeRigidBody(body->body.get());
    for (auto& object : s.objects)
        if (object->inWorld) s.world.removeCollisionObject(&object->object);
}

bool BareMatchFloor::StepFrame() {
    State& s = *state_;
    const MatchRecording& r = s.recording;
    if (s.frame >= r.frames.size()) return false;
    // A frame's entries run from the previous frame's end up to its own: ends of 12 and 15 mean
    // entries 12, 13 and 14.
    const MatchRecording::Frame& before = r.frames[s.frame - 1];
    const MatchRecording::Frame& frame = r.frames[s.frame];
    // What code changed since the last step reaches Bullet at this one.
    for (std::size_t i = before.changesEnd; i < frame.changesEnd; ++i)
        s.Apply(r.changes[i]);
    if (frame.physicsStep) {
        for (std::size_t i = before.posesEnd; i < frame.posesEnd; ++i) {
            const MatchRecording::Pose& pose = r.poses[i];
            Body& body = *s.bodies[static_cast<std::size_t>(pose.body)];
            const btTransform to(Bt(pose.rotation), Bt(pose.position));
            body.body->setWorldTransform(to);
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // transform and its new pose, so for those bodies the old value must stay.
            if (!body.info->kinematic) body.body->setInterpolationWorldTransform(to);
            for (Object* trigger : body.triggers)
                if (trigger->inWorld) trigger->object.setWorldTransform(to * trigger->local);
        }
        // With zero substeps allowed, Bullet runs exactly one step of the given length and carries
        // no leftover time into the next call.
        s.world.stepSimulation(r.fixedDeltaTime, 0, r.fixedDeltaTime);
        s.GatherContacts();
    }
    for (std::size_t i = 0; i < s.bodies.size(); ++i) {
        Body& body = *s.bodies[i];
        if (frame.inGame && body.info->wallMask) s.Probe(body);
        // Bit i of groundActive belongs to body i, so a value of 5 marks bodies 0 and 2 as active.
        if (body.info->groundMask) s.GroundCheck(body, (frame.groundActive >> i) & 1u);
    }
    ++s.frame;
    return true;
}

long BareMatchFloor::Enters() const {
    return state_->enters;
}

long BareMatchFloor::Rays() const {
    return state_->rays;
}

} // namespace matchbench
