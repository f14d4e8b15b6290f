/*
 * Runs the arena on a plain Bullet world. The constructor adds the floor, segments and cars; each
 * step then writes the cars' poses, casts their rays, lays one segment again, simulates, and
 * compares the touching pairs with those of the step before. The rays therefore meet the segments
 * where the last step left them. State owns everything, while the world holds bare pointers to the
 * objects.
 */
#include "BareBulletScene.h"

#include "ArenaPlan.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <utility>
#include <vector>

namespace physicsbench {
namespace {

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Yaw(float degrees) {
    return btQuaternion(btVector3(0, 1, 0), degrees * engine::math::Deg2Rad);
}

// Bullet pairs two objects when each one's group is in the other's mask. Floor and segments accept
// just the car group, 1 << 9 = 512, so static objects never pair with one another.
constexpr int kWallGroup = 1 << kWallLayer;
constexpr int kCarGroup = 1 << kCarLayer;
constexpr int kFloorGroup = btBroadphaseProxy::StaticFilter;

// The shape keeps a pointer to points, and the object one to shape, so neither may move while the
// segment is in the world; holding each Segment by unique_ptr keeps the addresses fixed.
struct Segment {
    std::vector<btVector3> points;
    btConvexPointCloudShape shape;
    btCollisionObject object;
};

} // namespace

// Declaration order matters: world uses the four members above it and is destroyed after the
// floor, segments and cars below it. Its destructor visits objects still registered, so ours
// removes them first.
struct BareBulletScene::State {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(60, 0.5f, 60)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<Segment>> segments;
    btBoxShape carShape{Bt(kCarSize * 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> cars;
    std::vector<std::pair<const void*, const void*>> touching, previous;
    long step = 0;
    long enters = 0;
    long rayHits = 0;
};

BareBulletScene::BareBulletScene(int segments) : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Bullet then refreshes the bounds of active objects alone and skips the sleeping floor and
    // segments. A sleeping object that moves must be removed and added again to get new bounds, as
    // Step does.
    s.world.setForceUpdateAllAabbs(false);
    s.world.setGravity(btVector3(0, -9.81f, 0));
    s.world.getSolverInfo().m_erp2 = 0.8f;

    s.floor.setCollisionShape(&s.floorShape);
    s.floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(50, -0.5f, 50)));
    s.floor.forceActivationState(ISLAND_SLEEPING);
    s.world.addCollisionObject(&s.floor, kFloorGroup, kCarGroup);

    auto corners = SegmentCorners();
    std::vector<Vec3> places = GridPlaces(segments);
    for (int i = 0; i < segments; ++i) {
        auto segment = std::make_unique<Segment>();
        for (const Vec3& c : corners)
            segment->points.push_back(Bt(c));
        // Set before setPoints, whose last argument recomputes the cached bounds, margin included.
        segment->shape.setMargin(0.005f);
        segment->shape.setPoints(segment->points.data(), static_cast<int>(segment->points.size()), true);
        segment->object.setCollisionShape(&segment->shape);
        segment->object.setWorldTransform(
            btTransform(Yaw(static_cast<float>(i * 37 % 180)), Bt(places[static_cast<std::size_t>(i)])));
        segment->object.forceActivationState(ISLAND_SLEEPING);
        s.world.addCollisionObject(&segment->object, kWallGroup, kCarGroup);
        s.segments.push_back(std::move(segment));
    }

    btVector3 inertia;
    s.carShape.calculateLocalInertia(1.0f, inertia);
    for (int car = 0; car < kCars; ++car) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &s.carShape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(Yaw(CarYaw(car, 0)), Bt(CarPosition(car, 0))));
        body->setAngularFactor(btVector3(0, 0, 0));
        s.world.addRigidBody(body.get(), kCarGroup, btBroadphaseProxy::AllFilter);
        body->forceActivationState(DISABLE_DEACTIVATION);
        s.cars.push_back(std::move(body));
    }
}

BareBulletScene::~BareBulletScene() {
    State& s = *state_;
    for (auto& car : s.cars)
        s.world.removeRigidBody(car.get());
    for (auto& segment : s.segments)
        s.world.removeCollisionObject(&segment->object);
    s.world.removeCollisionObject(&s.floor);
}

void BareBulletScene::Step() {
    State& s = *state_;
    const long next = s.step + 1;
    for (int car = 0; car < kCars; ++car) {
        btRigidBody& body = *s.cars[static_cast<std::size_t>(car)];
        btTransform pose = body.getWorldTransform();
        Vec3 target = CarPosition(car, next);
        // Height is kept from the simulation, so gravity and the floor settle it, while x and z
        // are overwritten.
        pose.setOrigin(btVector3(target.x, pose.getOrigin().y(), target.z));
        pose.setRotation(Yaw(CarYaw(car, next)));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        btVector3 origin = pose.getOrigin() + pose.getBasis() * btVector3(0, 0.1f, 1.0f);
        for (int ray = 0; ray < kRaysPerCar; ++ray) {
            btVector3 to = origin + Bt(RayDirection(CarYaw(car, next), ray)) * kRayLength;
            btCollisionWorld::ClosestRayResultCallback callback(origin, to);
            // Segments accept the car group alone, so a ray in Bullet's default group would miss
            // them; AllFilter includes that bit.
            callback.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
            callback.m_collisionFilterMask = kWallGroup;
            s.world.rayTest(origin, to, callback);
            if (callback.hasHit()) ++s.rayHits;
        }
    }

    // Slots are reused in turn, oldest first: with 100 segments, step 250 takes slot 50. The
    // modulo needs at least one segment.
    Segment& segment = *s.segments[static_cast<std::size_t>(s.step % static_cast<long>(s.segments.size()))];
    s.world.removeCollisionObject(&segment.object);
    auto corners = SegmentCorners();
    for (std::size_t i = 0; i < corners.size(); ++i)
        segment.points[i] = Bt(corners[i]);
    segment.shape.setPoints(segment.points.data(), static_cast<int>(segment.points.size()), true);
    segment.object.setWorldTransform(btTransform(Yaw(LaidYaw(s.step)), Bt(LaidPlace(s.step))));
    s.world.addCollisionObject(&segment.object, kWallGroup, kCarGroup);

    // Zero substeps makes Bullet advance once by exactly kStep, without its time accumulator.
    s.world.stepSimulation(kStep, 0, kStep);

    // New contacts: the touching pairs of this step that were not touching before.
    s.touching.clear();
    for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist once bounds overlap, so it may hold no contact point.
        if (manifold->getNumContacts() == 0) continue;
        const void* a = manifold->getBody0();
        const void* b = manifold->getBody1();
        // Address order makes the pair the same whichever body the manifold lists first.
        s.touching.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(s.touching.begin(), s.touching.end());
    for (const auto& pair : s.touching)
        if (!std::binary_search(s.previous.begin(), s.previous.end(), pair)) ++s.enters;
    // This step's sorted list becomes the one searched next time, and the old storage is reused.
    std::swap(s.touching, s.previous);
    s.step = next;
}

long BareBulletScene::Enters() const {
    return state_->enters;
}
long BareBulletScene::RayHits() const {
    return state_->rayHits;
}

} // namespace physicsbench
