/*
 * Builds a scene object around its Transform and passes later changes on to the World. The
 * constructor makes the Transform the first component, and AddComponent appends the others behind
 * it. SetActive and AddComponent update the object first and then notify the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->transform_ = transform.get();
    transform_ = transform.get();
    // First in the list, so the destructor, which pops from the back, frees it last.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Later components may refer to earlier ones while they go.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} of '{}' is outside 0 to 31; kept {}", layer, name_, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component& ref = *component;
    // The back pointers and hooks are set before OnComponentAdded, so the World gets a wired
    // component.
    ref.gameObject_ = this;
    ref.transform_ = transform_;
    ref.hooks_ = hooks;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(ref);
    return ref;
}

} // namespace engine
