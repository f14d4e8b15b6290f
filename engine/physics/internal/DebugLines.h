#pragma once
// Bullet's wireframe of every collider, recorded as debug lines that last one fixed step, for the
// development views.
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine::detail {

// Records the outlines of every body of world as it stands now; each line lasts stepLength.
void RecordColliderOutlines(PhysicsWorldImpl& world, float stepLength);

} // namespace engine::detail
