#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// its parent, children in sibling order, and the usual conversions.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string_view>

namespace engine {

enum class Space { Self, World };

// Hears every change of the transforms it watches, also the changes that come
// from an ancestor; physics uses it to push only the transforms that moved.
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& changed) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // Inline, as the many queries a frame makes are mostly of roots and shallow trees; walked in loops,
    // so a chain of any depth keeps the stack flat. Rotation and scale are composed from the root down,
    // as they always were, so the bits do not change.
    Vec3 Position() const {
        Vec3 point = localPosition_;
        for (const Transform* t = parent_; t; t = t->parent_)
            point = t->localPosition_ + t->localRotation_ * (t->localScale_ * point);
        return point;
    }
    Quat Rotation() const {
        if (!parent_) return localRotation_;
        if (!parent_->parent_) return parent_->localRotation_ * localRotation_;
        return DeepRotation();
    }
    Vec3 LossyScale() const {
        if (!parent_) return localScale_;
        if (!parent_->parent_) return parent_->localScale_ * localScale_;
        return DeepLossyScale();
    }
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& localPoint) const {
        Vec3 point = localPoint;
        for (const Transform* t = this; t; t = t->parent_)
            point = t->localPosition_ + t->localRotation_ * (t->localScale_ * point);
        return point;
    }
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 TransformDirection(const Vec3& localDirection) const;
    Vec3 InverseTransformDirection(const Vec3& worldDirection) const;

    // Turns so forward points at target, keeping up as close to worldUp as possible.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::Up);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    // Moves and turns about a world point and a world axis.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

    Transform* Parent() const { return parent_; }
    // Reparents; keepWorld keeps the world placement, otherwise the local one.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* Root();
    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_[index]; }
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const Transform& ancestor) const;
    // Child (not deeper) with that name, or nullptr.
    Transform* Find(std::string_view childName) const;

    // Grows with every change of this transform or an ancestor; physics reads it.
    std::uint64_t WorldVersion() const {
        std::uint64_t sum = 0;
        for (const Transform* t = this; t; t = t->parent_) sum += t->version_;
        return sum;
    }
    // How many times this transform's own scale was set: with WorldVersion, tells a rescale from a move.
    std::uint64_t ScaleChanges() const { return scaleChanges_; }
    // One watcher per transform, or nullptr for none.
    void SetWatcher(TransformWatcher* watcher);
    TransformWatcher* Watcher() const { return watcher_; }

private:
    friend class GameObject;
    friend class World;
    void Touch() {
        ++version_;
        if (watchedInTree_ != 0) NotifyWatchers();
    }
    void NotifyWatchers();
    // Rotation and LossyScale below a grandparent.
    Quat DeepRotation() const;
    Vec3 DeepLossyScale() const;
    // Adds delta to the watcher count of this transform and every ancestor.
    void CountWatchers(std::int64_t delta);

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 1;
    std::uint64_t scaleChanges_ = 0;
    TransformWatcher* watcher_ = nullptr;
    std::uint32_t watchedInTree_ = 0; // watchers on this transform and below it
};

} // namespace engine
