#pragma once
// The World owns scenes, objects and routines and runs the frame. The frame
// order and every lifecycle rule live in World.cpp.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldLocal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Engine services that take part in the frame (physics, assets, input, tweens,
// rendering). Each hook runs at its fixed place in the frame.
class Subsystem {
public:
    Subsystem() = default;
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;
    // Leaves the World it was added to, so a World that outlives it never calls it.
    virtual ~Subsystem();
    virtual void OnInput() {}
    virtual void OnCompletions() {}
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void OnContacts() {}
    virtual void OnTweens() {}
    virtual void OnRender() {}
    // A component is about to be freed (after its OnDestroy).
    virtual void OnComponentDestroyed(Component&) {}

private:
    friend class World;
    World* world_ = nullptr;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World the static facades (Time, Input, Physics, the channels) read. A World is current
    // while any of its calls that run component code runs (its frame, activation, building,
    // destruction); between calls, the one made current last, or else the oldest live one.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // Services: one of each type, registered by whoever sets the World up. A service that is a
    // Subsystem also joins the frame, after the ones added before it. A service that goes away
    // first leaves every World it was registered with.
    template <class T> T* Service() const {
        const std::size_t slot = detail::TypeSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].service) : nullptr;
    }
    template <class T> void AddService(T& service) {
        Subsystem* subsystem = nullptr;
        if constexpr (std::is_base_of_v<Subsystem, T>) subsystem = &service;
        SetService(detail::TypeSlot<T>(), &service, subsystem);
    }
    // Takes a service (and its frame hooks) out of every live World.
    static void ForgetService(const void* service);
    // State this World keeps for itself (a list, a fallback service), made on first use and
    // destroyed with the World.
    template <class T> T& Local() {
        static constexpr detail::LocalFactory factory{[](const void*) -> void* { return new T(); },
                                                      [](void* object) { delete static_cast<T*>(object); }};
        return *static_cast<T*>(locals_.FindOrMake(detail::TypeSlot<T>(), factory, nullptr));
    }
    // The registered T, or this World's own default one.
    template <class T> T& ServiceOrLocal() {
        if (T* service = Service<T>()) return *service;
        return Local<T>();
    }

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
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool keepWorldPlacement = false);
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
    // Component::SkipUpdatesUntil.
    void SkipUpdates(Component& component, double gameTime);

private:
    friend void* detail::CurrentWorldLocal(std::size_t, const detail::LocalFactory&, const void*);
    friend void* detail::FindCurrentWorldLocal(std::size_t);
    friend void* detail::WorldLocalIn(World&, std::size_t, const detail::LocalFactory&, const void*);
    // Makes a World current for one call and gives the place back to the one before.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* previous_;
    };
    struct ServiceEntry {
        void* service = nullptr;
        Subsystem* subsystem = nullptr;
    };

    void SetService(std::size_t slot, void* service, Subsystem* subsystem);
    void Forget(const void* service);
    void RunStarts();
    void QueueStart(Component& component);
    // The due starts' heap order: the earliest place in the start order on top.
    static bool StartsLater(const Component* a, const Component* b);
    int FixedStepsToRun() const;
    void RunFixedSteps();
    void RunUpdates(std::vector<Component*>& list, void (Component::*hook)());
    void RunUpdatePass();
    void SetUpdateWake(Component& component, double gameTime);
    void CompactUpdates();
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
    // The components not yet started that were switched on since the last start pass, as a heap by
    // their place in the start order (the order they were first switched on in), so a pass looks only
    // at them and not at every component still waiting, such as a trail's switched-off spare segments.
    std::vector<Component*> dueStarts_;
    std::vector<Component*> dueLater_; // switched on in a pass behind its place: the next pass's
    std::uint32_t lastStartOrder_ = 0;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    // Beside updates_, by the same index: the game time before which its Update is not called, so the
    // pass reads one array for the components that sleep or are switched off (+infinity while they are).
    std::vector<double> updateWake_;
    bool updateListsDirty_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<RoutineState*> routines_; // in start order; the states come from a pool
    std::uint64_t nextRoutineId_ = 1;
    std::vector<Subsystem*> subsystems_;
    int buildDepth_ = 0;
    std::vector<ServiceEntry> services_; // by type slot
    detail::LocalTable locals_;
    Scene* templateStore_ = nullptr;
    std::vector<Scene*> scenesToFree_;
    std::vector<GameObject*> scratchTree_, flushing_, freeQueue_;
    std::vector<GameObject*> marked_;    // objects being activated, parent first
    std::vector<GameObject*> walkStack_; // scratch of the tree walks that run no call-backs
    struct SwitchingOff {
        GameObject* object;
        std::size_t nextChild;
    };
    std::vector<SwitchingOff> switchingOff_; // shared with switch-offs nested in call-backs
    std::vector<Component*> flushingComponents_, looseComponents_;
};

} // namespace engine
