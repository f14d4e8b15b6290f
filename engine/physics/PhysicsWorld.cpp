/*
 * Passes the public calls of a physics world on to its PhysicsWorldImpl, which holds the Bullet
 * world, the bodies and the contacts. A list of live worlds lets a dying collider be purged from
 * all of them, while Current goes through the current World's service instead. A fixed step runs
 * in OnPhysicsStep, and the contacts are delivered separately in OnContacts.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/DebugLines.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {
namespace {

// Non-owning pointers: the constructor adds a world and the destructor takes it out. Being a local
// static, the list is made on first use, whenever that is.
std::vector<PhysicsWorld*>& LiveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

} // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsWorldImpl>(*this)) {
    LiveWorlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    // From here on ForgetCollider no longer reaches this world, whose impl_ is about to go.
    std::erase(LiveWorlds(), this);
    // Leaves its Worlds first, so none calls it once its bodies are gone.
    World::ForgetService(this);
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->Service<PhysicsWorld>() : nullptr;
}

// Goes through all live worlds, not just the current one, since a pair left in any of them would
// hold a dangling pointer.
void PhysicsWorld::ForgetCollider(const Collider& collider) {
    for (PhysicsWorld* world : LiveWorlds())
        world->impl_->contacts.Purge(collider);
}

Vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(detail::ToBt(gravity));
    // Bullet keeps a gravity in each body as well as in the world, so the bodies are marked too,
    // and rigidbodiesDirty tells the world that some are.
    for (auto& body : impl_->rigidbodies)
        body->settingsDirty = true;
    impl_->rigidbodiesDirty = true;
}

const LayerCollisionMatrix& PhysicsWorld::Layers() const {
    return impl_->layers;
}

void PhysicsWorld::SetLayers(const LayerCollisionMatrix& layers) {
    impl_->SetLayers(layers);
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    return impl_->Raycast(origin, direction, maxDistance, layerMask, &hit, triggers);
}

bool PhysicsWorld::RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers) {
    // The null hit is what sets this apart from Raycast: no details of a hit are wanted.
    return impl_->Raycast(origin, direction, maxDistance, layerMask, nullptr, triggers);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

int PhysicsWorld::BodyCount() const {
    return impl_->world.getNumCollisionObjects();
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
    impl_->Step(fixedDeltaTime);
    if (outlineSink_) detail::RecordColliderOutlines(*impl_, outlineSink_, fixedDeltaTime);
}

void PhysicsWorld::OnContacts() {
    impl_->contacts.Deliver();
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    // Other component types are passed over; a Rigidbody takes itself out in its own destructor.
    if (auto* collider = dynamic_cast<Collider*>(&component)) impl_->contacts.Forget(*collider);
}

} // namespace engine
