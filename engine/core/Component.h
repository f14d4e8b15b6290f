#pragma once
// Components: the units of behaviour attached to a GameObject. The World calls
// the lifecycle hooks; see World.cpp for their order.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Which per-frame hooks a component type overrides; found at compile time so
// the World only calls the components that need each pass.
enum ComponentHooks : std::uint8_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookLateUpdate = 4,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }

    // Enabled flag; only Behaviours can be switched off.
    virtual bool IsEnabledFlag() const { return true; }
    // Enabled and on an object active in the hierarchy: the state OnEnable/OnDisable track.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    bool IsDestroyed() const { return destroyQueued_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Starts a timed routine owned by this component; its first step runs now.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lets the World's Update pass go by this component, without reading it, until game time reaches
    // gameTime; being enabled or activated again ends the wait, and so does a time already passed.
    // For an Update with nothing to do before then; it must still check the time itself.
    void SkipUpdatesUntil(double gameTime);

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics call-backs, run after the physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    std::uint8_t Hooks() const { return hooks_; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

    static constexpr std::uint32_t kNoUpdateSlot = ~std::uint32_t{0};

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;           // its object's, kept here for the many look-ups a frame makes
    std::uint32_t updateSlot_ = kNoUpdateSlot; // its place in the World's Update pass, once it has one
    std::uint32_t startOrder_ = 0;             // its place in the start order, from its first switch-on
    std::uint8_t hooks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool startDue_ = false; // among the World's components due to start
    bool activeAndEnabled_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool IsEnabledFlag() const override { return enabled_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

private:
    bool enabled_ = true;
};

template <class T> constexpr std::uint8_t HooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    return hooks;
}

} // namespace engine
