#pragma once
// The handle of a loaded scene: the engine scene together with the asset
// system's record of its load. Unloading goes through the asset system with it.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// The asset system's record of one scene load.
struct SceneLoadRecord {
    std::string key;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool activated = false;                     // Awake / OnEnable have run for its objects
    bool released = false;                      // unloaded with the handle released
    std::vector<Weak<GameObject>> waitingRoots; // roots kept asleep until activation
};

class SceneInstance {
public:
    SceneInstance() = default;
    SceneInstance(Weak<Scene> scene, std::shared_ptr<SceneLoadRecord> record)
        : scene_(scene), record_(std::move(record)) {}

    // The engine scene; nullptr for an empty handle and once the unloaded scene is freed.
    Scene* GetScene() const { return scene_.Get(); }
    // False for an empty handle and for a scene already unloaded.
    bool IsLoaded() const {
        Scene* scene = scene_.Get();
        return scene && scene->IsLoaded();
    }
    bool IsValid() const { return record_ != nullptr; }
    const std::string& Key() const {
        static const std::string none;
        return record_ ? record_->key : none;
    }
    const std::shared_ptr<SceneLoadRecord>& Record() const { return record_; }
    bool operator==(const SceneInstance& other) const { return record_ == other.record_; }

private:
    Weak<Scene> scene_;
    std::shared_ptr<SceneLoadRecord> record_;
};

} // namespace engine
