#pragma once
// Bullet's dynamics world, less the per-step work its answers never depend on here.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet predicts every moving body's next place before it asks whether the body sweeps for
    // contacts ahead (continuous collision, off unless a body has a motion threshold); only the bodies
    // that do are predicted here, the others only get the hit fraction Bullet gives them.
    void createPredictiveContacts(btScalar timeStep) override;
};

} // namespace engine::detail
