#pragma once
// Bullet's two-tree broadphase with a leaner search for the pairs of a box that moved or came in:
// the same leaves in the same order, so the same pairs in the same order, and the pairs that could
// never pass the filter (two colliders that stand still) counted without asking it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <vector>

namespace engine::detail {

class Broadphase final : public btDbvtBroadphase {
public:
    Broadphase();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPointer, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    // Offers the pair cache every leaf of the tree whose box meets the proxy's leaf, the last child
    // first, as Bullet's own search does.
    void FindPairs(const btDbvtNode* root, btDbvtProxy& proxy);

    std::vector<const btDbvtNode*> stack_;
};

} // namespace engine::detail
