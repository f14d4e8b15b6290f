#pragma once
// The World owns scenes, objects and routines and runs the frame. The frame
// order and every lifecycle rule live in World.cpp.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Engine services that take part in the frame (physics, assets, input, tweens,
// rendering). Each hook runs at its fixed place in the frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnInput() {}
    virtual void OnCompletions() {}
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void OnContacts() {}
    virtual void OnTweens() {}
    virtual void OnRender() {}
    // A component is about to be freed (after its OnDestroy).
    virtual void OnComponentDestroyed(Component&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world components talk to; the most recently created live one.
    static World& Current();
    static World* CurrentOrNull();

    // Scenes. New objects go into the active scene.
    Scene& CreateScene(std::string name);
    void UnloadScene(Scene& scene);
    Scene* ActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene& scene);
    const std::vector<Scene*>& LoadedScenes() const { return loadedScenes_; }
    int LoadedSceneCount() const { return static_cast<int>(loadedScenes_.size()); }
    Scene* FindScene(std::string_view name) const;
    // A scene that is never loaded: templates live here and never run.
    Scene& TemplateStore() { return *templateStore_; }

    // Objects.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateGameObjectIn(Scene& scene, std::string name);
    // Destruction is deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Clones an object tree; references inside the tree point at the clones.
    // Awake and OnEnable have run for an active clone when this returns.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool keepWorldPlacement = false);
    // Objects built while a build is open get no Awake/OnEnable until EndBuild.
    void BeginBuild();
    void EndBuild(const std::vector<GameObject*>& builtRoots);

    template <class T> T* FindFirstObjectOfType(bool includeInactive = false) const {
        for (Scene* scene : loadedScenes_)
            for (GameObject* root : scene->Roots())
                if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    // Runs one frame that advances the clock by unscaledDeltaTime seconds.
    void Step(float unscaledDeltaTime);
    TimeState& Clock() { return time_; }
    const TimeState& Clock() const { return time_; }

    void AddSubsystem(Subsystem* subsystem);
    void RemoveSubsystem(Subsystem* subsystem);

    // Routines (used by Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(std::uint64_t id) const;
    std::size_t RoutineCount() const;

    // Lifecycle entry points used by GameObject and Behaviour.
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);

private:
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates(std::vector<Component*>& list, void (Component::*hook)());
    void RunRoutines(bool physicsWaiters);
    void ResumeRoutine(RoutineState& state);
    void FlushDestroyed();
    void CompactRoutines();
    RoutineState& TakeState();
    static void ReleaseState(RoutineState* state);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void Propagate(GameObject& object, bool parentActive);
    void MarkActive(GameObject& object, std::vector<GameObject*>& marked);
    void SwitchOff(GameObject& object);
    void DestroyTree(GameObject& object);
    void FreeObject(GameObject& object);
    void RegisterHooks(Component& component);
    void UnregisterHooks(Component& component);
    void CollectTree(GameObject& object, std::vector<GameObject*>& out);

    TimeState time_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Scene*> loadedScenes_;
    Scene* activeScene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    bool updateListsDirty_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<RoutineState*> routines_; // in start order; the states come from a pool
    std::uint64_t nextRoutineId_ = 1;
    std::vector<Subsystem*> subsystems_;
    int buildDepth_ = 0;
    World* previous_ = nullptr;
    Scene* templateStore_ = nullptr;
    std::vector<Scene*> scenesToFree_;
    std::vector<GameObject*> scratchTree_, flushing_, freeQueue_;
    std::vector<GameObject*> marked_; // objects being activated, parent first
    std::vector<GameObject*> walkStack_; // scratch of the tree walks that run no call-backs
    struct SwitchingOff {
        GameObject* object;
        std::size_t nextChild;
    };
    std::vector<SwitchingOff> switchingOff_; // shared with switch-offs nested in call-backs
    std::vector<Component*> flushingComponents_, looseComponents_;
};

} // namespace engine
