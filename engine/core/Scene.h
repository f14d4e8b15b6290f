#pragma once
// A loaded scene: a name and its root objects in order. A Weak<Scene> reads
// as none once the scene is unloaded.
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene final : public Object {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& Roots() const {
        if (removedRoots_ != 0) CompactRoots();
        return roots_;
    }

private:
    friend class World;
    friend class Transform;
    void AddRoot(GameObject* object);
    // Leaves a hole that the next read of the roots closes, so a build that parents thousands of
    // roots in a row moves the list once, not once per root.
    void RemoveRoot(GameObject* object);
    void CompactRoots() const;

    std::string name_;
    bool loaded_ = true;
    mutable std::vector<GameObject*> roots_; // in order; holes while removedRoots_ > 0
    mutable std::size_t removedRoots_ = 0;
};

} // namespace engine
