#include "engine/physics/internal/Broadphase.h"

#include "engine/physics/internal/Bodies.h"

namespace engine::detail {
namespace {

// A tree's height and one: what a walk from the root holds at most (more only for a tree out of balance).
constexpr std::size_t kFirstStack = 128;

// A collider that stands still: two of them never make a pair (PairFilter).
bool StandsStill(const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (!object || object->getUserIndex() != kColliderTag) return false;
    return static_cast<const ColliderBody*>(object->getUserPointer())->GetMotion() == Motion::Static;
}

// Bullet's box test (Intersect), across then up: most boxes here stand on the same floor, so their
// heights meet and a test ends sooner on the ground's two axes.
bool Meet(const btDbvtVolume& a, const btDbvtVolume& b) {
    const btVector3 &aLo = a.Mins(), &aHi = a.Maxs(), &bLo = b.Mins(), &bHi = b.Maxs();
    return aLo.x() <= bHi.x() && aHi.x() >= bLo.x() && aLo.z() <= bHi.z() && aHi.z() >= bLo.z() &&
           aLo.y() <= bHi.y() && aHi.y() >= bLo.y();
}

} // namespace

Broadphase::Broadphase() {
    stack_.resize(kFirstStack);
}

// Bullet searches both trees for the new leaf's pairs at once; the search is left to FindPairs, in
// Bullet's order (the moving tree first, then the resting one).
btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPointer, int collisionFilterGroup,
                                           int collisionFilterMask, btDispatcher* dispatcher) {
    m_deferedcollide = true;
    btBroadphaseProxy* made = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPointer, collisionFilterGroup, collisionFilterMask, dispatcher);
    m_deferedcollide = false;
    auto& proxy = *static_cast<btDbvtProxy*>(made);
    FindPairs(m_sets[0].m_root, proxy);
    FindPairs(m_sets[1].m_root, proxy);
    return made;
}

// Bullet moves the leaf, and when the move took it out of its tree's fat box (it then marks the pairs
// for a clean-up) searches both trees for its pairs, the resting tree first.
void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    const bool cleanup = m_needcleanup;
    m_needcleanup = false;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    const bool moved = m_needcleanup;
    m_needcleanup = cleanup || moved;
    if (!moved) return;
    auto& leafProxy = *static_cast<btDbvtProxy*>(proxy);
    FindPairs(m_sets[1].m_root, leafProxy);
    FindPairs(m_sets[0].m_root, leafProxy);
}

void Broadphase::FindPairs(const btDbvtNode* root, btDbvtProxy& proxy) {
    const btDbvtNode* leaf = proxy.leaf;
    const btDbvtVolume box = leaf->volume;
    if (!root || !Meet(root->volume, box)) return;
    const bool still = StandsStill(proxy);
    // Only nodes whose box meets the leaf's go on the stack; the last child comes off first, as in
    // Bullet's walk. The stack lives in stack_'s room, its top kept here; it grows only for a tree out
    // of balance.
    const btDbvtNode** stack = stack_.data();
    std::size_t room = stack_.size(), top = 0;
    stack[top++] = root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (node->isinternal()) {
            if (top + 2 > room) {
                stack_.resize(2 * room);
                stack = stack_.data();
                room = stack_.size();
            }
            if (Meet(node->childs[0]->volume, box)) stack[top++] = node->childs[0];
            if (Meet(node->childs[1]->volume, box)) stack[top++] = node->childs[1];
            continue;
        }
        if (node == leaf) continue;
        // Every other leaf met counts towards how many pairs the next clean-up looks at, paired or not.
        ++m_newpairs;
        auto* other = static_cast<btDbvtProxy*>(node->data);
        if (still && StandsStill(*other)) continue;
        m_paircache->addOverlappingPair(other, &proxy);
    }
}

} // namespace engine::detail
