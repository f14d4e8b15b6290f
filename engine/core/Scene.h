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
    const std::vector<GameObject*>& Roots() const { return roots_; }

private:
    friend class World;
    friend class Transform;
    void RemoveRoot(GameObject* object);

    std::string name_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

} // namespace engine
