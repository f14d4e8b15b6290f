#pragma once
// Bullet's wireframe of every collider, handed line by line to a sink, each line to last one fixed
// step, for the development views.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine::detail {

// Hands sink the outlines of every body of world as it stands now; each line lasts stepLength.
void RecordColliderOutlines(PhysicsWorldImpl& world, PhysicsWorld::OutlineSink sink, float stepLength);

} // namespace engine::detail
