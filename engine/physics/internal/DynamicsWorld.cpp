/*
 * Drops the last pass's predictive contacts, then hands each body with a motion threshold to
 * Bullet's own routine as an array of one, and resets the others' hit fraction.
 */
#include "engine/physics/internal/DynamicsWorld.h"

namespace engine::detail {

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != btScalar(0))
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        else
            body->setHitFraction(1.f);
    }
}

} // namespace engine::detail
