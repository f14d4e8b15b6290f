/*
 * Keeps each object's local pose and its place in the tree, and converts between local and world
 * space through the parent chain. World setters translate into the parent's space and end in the
 * local setters, which call Touch. SetParent keeps child lists, scene roots and watcher counts in
 * agreement. watchedInTree_ counts the watchers on a transform and everything below it, which lets
 * notification skip unwatched branches.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {
// A zero scale has no inverse; 0 stands in for infinity or NaN.
float SafeDivide(float value, float by) { return by == 0.0f ? 0.0f : value / by; }
} // namespace

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // Normalizing here stops repeated turns from letting rounding drift the quaternion away from
    // unit length.
    localRotation_ = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    ++scaleChanges_;
    Touch();
}

void Transform::SetPosition(const Vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

// Either order gives the same pose, as both conversions read the parent and not this transform.
void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Mat4 Transform::LocalToWorldMatrix() const {
    // Read right to left: a point is scaled, then rotated, then moved.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

namespace {

// Calls compose(value, transform) for each transform from the root down to self's; value starts as
// the root's own. A short chain is walked on the stack; a deep one through a list of its own.
template <class Value, class Own, class Compose>
Value FromTheRootDown(const Transform& self, Own own, Compose compose) {
    constexpr std::size_t kOnStack = 32;
    const Transform* shortChain[kOnStack];
    std::vector<const Transform*> longChain;
    std::size_t depth = 0;
    for (const Transform* t = &self; t; t = t->Parent()) {
        if (depth < kOnStack)
            shortChain[depth] = t;
        else {
            // The 33rd transform moves the first 32 into the list, which from then on holds the
            // whole chain.
            if (longChain.empty()) longChain.assign(shortChain, shortChain + kOnStack);
            longChain.push_back(t);
        }
        ++depth;
    }
    const Transform* const* chain = longChain.empty() ? shortChain : longChain.data();
    // The chain runs from self up, so its last entry is the root. At depth 3 the value starts from
    // chain[2], then takes in chain[1] and chain[0]; at depth 1 the loop does not run.
    Value value = own(*chain[depth - 1]);
    for (std::size_t i = depth - 1; i-- > 0;)
        value = compose(value, *chain[i]);
    return value;
}

} // namespace

Quat Transform::DeepRotation() const {
    return FromTheRootDown<Quat>(
        *this, [](const Transform& t) { return t.localRotation_; },
        [](const Quat& above, const Transform& t) { return above * t.localRotation_; });
}

// Scales multiply axis by axis with rotations left out, so the result is only approximate when a
// rotated child sits below an unevenly scaled parent.
Vec3 Transform::DeepLossyScale() const {
    return FromTheRootDown<Vec3>(
        *this, [](const Transform& t) { return t.localScale_; },
        [](const Vec3& above, const Transform& t) { return above * t.localScale_; });
}

// Undoes the parents first, then this transform's move, rotation and scale, the reverse of
// LocalToWorldMatrix. For a root at x = 1 with scale 2 and no rotation, world x = 5 gives (5 - 1)
// / 2 = 2. An axis with zero scale gives 0.
Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
            SafeDivide(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const { return Rotation() * localDirection; }

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 direction = target - Position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat turn = math::AngleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * Rotation());
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat turn = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        Quat world = Rotation();
        // The product reduces to turn * world, the same world-axis turn as in the overload above.
        SetRotation(world * (glm::inverse(world) * turn * world));
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat turn = math::AngleAxis(degrees, axis);
    // The offset from the point is turned, then added back: x = 2 turned 180 degrees about y
    // around x = 1 lands at 1 - 1 = 0.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Looks at direct children only and returns the first match.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject().Name() == childName) return child;
    return nullptr;
}

// A root reports 0 whatever its place among the scene's roots.
std::size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<std::size_t>(it - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the erase, so the limit is the count of the other siblings: with three
    // children, index 9 becomes 2, the last place.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetWatcher(TransformWatcher* watcher) {
    // Only going from no watcher to one, or back, changes the count; swapping one watcher for
    // another leaves it alone.
    if ((watcher_ != nullptr) != (watcher != nullptr)) CountWatchers(watcher ? 1 : -1);
    watcher_ = watcher;
}

void Transform::NotifyWatchers() {
    if (watcher_) watcher_->OnTransformChanged(*this);
    // With no watcher below this one, its children are not read at all.
    if (watchedInTree_ <= (watcher_ ? 1u : 0u)) return;
    // Indexed, with the size read on each pass, so a watcher that changes the child list during
    // its call leaves no stale iterator here.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->watchedInTree_ != 0) children_[i]->NotifyWatchers();
}

// Adjusts this transform and every ancestor. Delta is signed, so the sum is done in 64 bits before
// returning to the unsigned count.
void Transform::CountWatchers(std::int64_t delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedInTree_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(t->watchedInTree_) + delta);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Only an object with children can have a descendant to walk up from; a chain built root first
    // then checks in constant time.
    if (parent && (parent == this || (!children_.empty() && parent->IsChildOf(*this)))) {
        Log::Error("Cannot parent '{}' below its own descendant '{}'", gameObject().Name(),
                   parent->gameObject().Name());
        return;
    }
    // Read before any link changes, since afterwards these would be measured through the new
    // parent.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();
    GameObject& self = gameObject();

    if (parent_) {
        // The old ancestors lose the whole subtree's count, not just this object's watcher: three
        // watchers in the subtree take 3 from each.
        if (watchedInTree_ != 0) parent_->CountWatchers(-static_cast<std::int64_t>(watchedInTree_));
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        self.scene_->RemoveRoot(&self);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (watchedInTree_ != 0) parent->CountWatchers(static_cast<std::int64_t>(watchedInTree_));
        Scene* scene = parent->gameObject().scene_;
        if (scene != self.scene_) {
            // The whole subtree follows its new parent into that scene.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject().scene_ = scene;
                for (Transform* child : t->children_) stack.push_back(child);
            }
        }
    } else {
        // An object detached from its parent becomes a root of the scene it is already in.
        self.scene_->AddRoot(&self);
    }

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The new local scale is the old world scale over the parent's: 6 below a parent of 2
        // becomes 3. A zero parent axis gives 0, so the world scale is lost there.
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
    // Needed even without keepWorld: the local values are then unchanged, but the world pose may
    // differ under the new parent.
    Touch();
    self.GetWorld().OnActiveChanged(self);
}

} // namespace engine
