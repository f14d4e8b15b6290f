#pragma once
// A scene object: a name, a layer, an active flag, a Transform and an ordered
// list of components. Created and destroyed through the World.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    bool IsDestroyed() const { return destroyQueued_; }
    // Activation propagates to the children: OnEnable / OnDisable run as their state changes.
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }
    World& GetWorld() const { return *world_; }
    Transform& transform() const { return *transform_; }

    template <class T, class... A> T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        AddComponent(std::move(component), HooksOf<T>());
        return ref;
    }
    // Adds a component made elsewhere (the registry, clones); hooks: ComponentHooks bits.
    Component& AddComponent(std::unique_ptr<Component> component, std::uint8_t hooks);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T> T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Only a T is a T: an exact type test, where dynamic_cast walks each component's bases.
            for (const auto& c : components_) {
                Component* component = c.get();
                if (typeid(*component) == typeid(T) && !component->destroyed_)
                    return static_cast<T*>(component);
            }
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    // Every component implementing T, in component order.
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // Own object first, then each ancestor.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->Parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.ActiveInHierarchy() && t != transform_) continue;
            if (T* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Own object first, then the descendants depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : transform_->Children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->Children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(World& world, Scene& scene, std::string name);

    World* world_;
    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    std::size_t storeIndex_ = 0;
    std::size_t rootSlot_ = 0; // its place in its scene's root list, while it is a root
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

} // namespace engine
