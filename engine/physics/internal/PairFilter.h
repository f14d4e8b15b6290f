#pragma once
// Decides which bodies Bullet may pair: layers that collide, never two parts
// of one rigid body, and the usual rule that a contact needs something that
// moves (a trigger needs a rigid body or controller on one side, a solid
// contact a dynamic body).
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/internal/Bodies.h"

namespace engine::detail {

// The pair rule on its own.
bool MayPair(Motion a, bool triggerA, Motion b, bool triggerB);

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const LayerCollisionMatrix& layers_;
};

// Installs the per-child layer test that Bullet runs inside a rigid body's compound.
void InstallChildPairTest();

} // namespace engine::detail
