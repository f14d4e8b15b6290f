/*
 * Keeps a scene's root objects in order, with each root storing its own slot so that removal needs
 * no search.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

void Scene::AddRoot(GameObject* object) {
    object->rootSlot_ = roots_.size();
    roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    std::size_t slot = object->rootSlot_;
    // A second removal finds null here and returns, so no hole is counted twice.
    if (slot >= roots_.size() || roots_[slot] != object) return;
    roots_[slot] = nullptr;
    ++removedRoots_;
}

void Scene::CompactRoots() const {
    std::size_t kept = 0;
    for (GameObject* root : roots_) {
        if (!root) continue;
        // Slots must follow the move, or later removals would miss.
        root->rootSlot_ = kept;
        roots_[kept++] = root;
    }
    roots_.resize(kept);
    removedRoots_ = 0;
}

} // namespace engine
