// The frame and the lifecycle. Nothing else in the engine decides either.
//
// One frame, in this order:
//   1. input                                  (Subsystem::OnInput)
//   2. completions of asynchronous operations (Subsystem::OnCompletions)
//   3. Start for components enabled since their creation, before their first Update
//   4. zero or more fixed steps, each: FixedUpdate, the physics step, the contact
//      call-backs, then the routines waiting for the physics step; every step due by the
//      frame's game time, or fewer when the clock lets some wait (TimeState's
//      deferredFixedStepLimit)
//   5. Update (passing by the components waiting for a game time: Component::SkipUpdatesUntil)
//   6. routines waiting a frame, seconds of game time, a condition or a routine
//   7. tweens                                 (Subsystem::OnTweens)
//   8. LateUpdate
//   9. deferred destruction
//  10. render                                 (Subsystem::OnRender)
//
// Lifecycle of a component:
//   Awake      when created on an object active in the hierarchy, otherwise at
//              the object's first activation; once.
//   OnEnable   right after Awake when enabled, and whenever it becomes enabled
//              and active again.
//   Start      once, at step 3 of the first frame in which it is enabled.
//   OnDisable  whenever it stops being enabled and active, and before OnDestroy.
//   OnDestroy  at step 9, for components that were awoken.
// Activation of a tree (switched on, or built in one go from a scene file or a
// template copy) first marks every object of it that comes on as active, then
// runs Awake and OnEnable parent first, depth first, so a creation hook finds the
// components below it. Switching an object off ends the routines of every
// component on and below it; disabling a component does not.
#include "engine/core/World.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <new>

namespace engine {
namespace {
World* gCurrent = nullptr;
constexpr double kTimeTolerance = 1e-6;
// An entry of the Update pass that is called at every pass, and one that is called at none.
constexpr double kAwake = -std::numeric_limits<double>::infinity();
constexpr double kAsleep = std::numeric_limits<double>::infinity();

// Every live World, for services that go away before the Worlds they were registered with.
// Never freed: a service held in a static may go after the statics of this file.
std::vector<World*>& LiveWorlds() {
    static auto* worlds = new std::vector<World*>;
    return *worlds;
}
} // namespace

namespace detail {

namespace {
std::size_t& SlotCounter() {
    static std::size_t next = 0;
    return next;
}
} // namespace

std::size_t NextWorldSlot() {
    return SlotCounter()++;
}

std::size_t WorldSlotCount() {
    return SlotCounter();
}

void LocalTable::Reserve(std::size_t slots) {
    if (objects_.size() < slots) objects_.resize(slots);
    made_.reserve(slots);
}

void* LocalTable::Make(std::size_t slot, const LocalFactory& factory, const void* context) {
    if (slot >= objects_.size()) objects_.resize(slot + 1);
    void* object = factory.make(context);
    objects_[slot] = {object, factory.destroy};
    made_.push_back(slot);
    return object;
}

void LocalTable::Clear() {
    // Last made first; an object that reaches for another slot while it goes makes it anew.
    while (!made_.empty()) {
        const std::size_t slot = made_.back();
        made_.pop_back();
        Entry entry = objects_[slot];
        objects_[slot] = {};
        entry.destroy(entry.object);
    }
    objects_.clear();
}

namespace {
LocalTable& OutsideEveryWorld() {
    static LocalTable table;
    return table;
}
} // namespace

void* CurrentWorldLocal(std::size_t slot, const LocalFactory& factory, const void* context) {
    LocalTable& table = gCurrent ? gCurrent->locals_ : OutsideEveryWorld();
    return table.FindOrMake(slot, factory, context);
}

void* FindCurrentWorldLocal(std::size_t slot) {
    return (gCurrent ? gCurrent->locals_ : OutsideEveryWorld()).Find(slot);
}

void* WorldLocalIn(World& world, std::size_t slot, const LocalFactory& factory, const void* context) {
    return world.locals_.FindOrMake(slot, factory, context);
}

namespace {
struct EagerLocal {
    std::size_t slot;
    LocalFactory factory;
    const void* context;
};
// Never freed: PerWorld statics of other files leave it as they go at exit.
std::vector<EagerLocal>& EagerLocals() {
    static auto* locals = new std::vector<EagerLocal>;
    return *locals;
}
} // namespace

void AddEagerLocal(std::size_t slot, const LocalFactory& factory, const void* context) {
    EagerLocals().push_back({slot, factory, context});
}

void RemoveEagerLocal(std::size_t slot) {
    std::erase_if(EagerLocals(), [slot](const EagerLocal& local) { return local.slot == slot; });
}

} // namespace detail

Subsystem::~Subsystem() {
    if (world_) World::ForgetService(this);
}

World::CurrentScope::CurrentScope(World& world) : previous_(gCurrent) {
    gCurrent = &world;
}

World::CurrentScope::~CurrentScope() {
    gCurrent = previous_;
}

World::World() {
    if (!gCurrent) gCurrent = this;
    LiveWorlds().push_back(this);
    // Every static PerWorld value has its slot by now; types that draw theirs later grow the table.
    locals_.Reserve(detail::WorldSlotCount() + 16);
    for (const auto& local : detail::EagerLocals())
        locals_.FindOrMake(local.slot, local.factory, local.context);
    auto templates = std::make_unique<Scene>("(templates)");
    templates->loaded_ = false;
    templateStore_ = templates.get();
    scenes_.push_back(std::move(templates));
}

World::~World() {
    World* const outer = gCurrent == this ? nullptr : gCurrent;
    gCurrent = this;
    for (Scene* scene : std::vector<Scene*>(loadedScenes_))
        UnloadScene(*scene);
    for (GameObject* root : std::vector<GameObject*>(templateStore_->Roots()))
        Destroy(*root);
    FlushDestroyed();
    for (RoutineState* state : routines_) {
        if (state->handle) state->handle.destroy();
        ReleaseState(state);
    }
    routines_.clear();
    objects_.clear();
    scenes_.clear();
    locals_.Clear();
    for (Subsystem* subsystem : subsystems_)
        subsystem->world_ = nullptr;
    for (const ServiceEntry& entry : services_)
        if (entry.subsystem) entry.subsystem->world_ = nullptr;
    std::erase(LiveWorlds(), this);
    gCurrent = outer ? outer : (LiveWorlds().empty() ? nullptr : LiveWorlds().front());
}

void World::MakeCurrent() {
    gCurrent = this;
}

void World::SetService(std::size_t slot, void* service, Subsystem* subsystem) {
    if (slot >= services_.size()) services_.resize(slot + 1);
    ServiceEntry& entry = services_[slot];
    if (entry.service == service) return;
    if (entry.subsystem) RemoveSubsystem(entry.subsystem);
    services_[slot] = {service, subsystem};
    if (subsystem) AddSubsystem(subsystem);
}

void World::ForgetService(const void* service) {
    for (World* world : LiveWorlds())
        world->Forget(service);
}

void World::Forget(const void* service) {
    for (ServiceEntry& entry : services_)
        if (entry.service == service || entry.subsystem == service) entry = {};
    std::erase_if(subsystems_, [service](Subsystem* s) { return s == service; });
}

World& World::Current() {
    assert(gCurrent && "no World exists");
    return *gCurrent;
}

World* World::CurrentOrNull() {
    return gCurrent;
}

// ---- scenes ----------------------------------------------------------------

Scene& World::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name));
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    loadedScenes_.push_back(&ref);
    if (!activeScene_) activeScene_ = &ref;
    return ref;
}

void World::UnloadScene(Scene& scene) {
    if (!scene.loaded_) return;
    const CurrentScope current(*this);
    scene.loaded_ = false;
    loadedScenes_.erase(std::find(loadedScenes_.begin(), loadedScenes_.end(), &scene));
    if (activeScene_ == &scene) activeScene_ = loadedScenes_.empty() ? nullptr : loadedScenes_.front();
    // The scene's objects stop at once (OnDisable, routines end) and go at the frame's end.
    for (std::size_t i = 0; i < scene.Roots().size(); ++i)
        Propagate(*scene.Roots()[i], false);
    for (GameObject* root : scene.Roots())
        Destroy(*root);
    scenesToFree_.push_back(&scene);
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene.loaded_) return false;
    activeScene_ = &scene;
    return true;
}

Scene* World::FindScene(std::string_view name) const {
    for (Scene* scene : loadedScenes_)
        if (scene->Name() == name) return scene;
    return nullptr;
}

// ---- objects ---------------------------------------------------------------

GameObject& World::CreateGameObjectIn(Scene& scene, std::string name) {
    const CurrentScope current(*this);
    std::unique_ptr<GameObject> object(new GameObject(*this, scene, std::move(name)));
    GameObject& ref = *object;
    ref.storeIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    scene.AddRoot(&ref);
    if (buildDepth_ == 0) Propagate(ref, scene.loaded_);
    return ref;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().GetScene() : activeScene_;
    if (!scene) scene = &CreateScene("Untitled");
    GameObject& object = CreateGameObjectIn(*scene, std::move(name));
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

void World::Destroy(GameObject& object) {
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyQueued_) return;
    if (&component == &component.gameObject().transform()) {
        Log::Error("Cannot destroy the Transform of '{}'; destroy the object instead",
                   component.gameObject().Name());
        return;
    }
    component.destroyQueued_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild(const std::vector<GameObject*>& builtRoots) {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    const CurrentScope current(*this);
    for (GameObject* root : builtRoots) {
        Transform* parent = root->transform().Parent();
        bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : root->scene_->loaded_;
        Propagate(*root, parentActive);
    }
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool keepWorldPlacement) {
    Scene* scene = parent ? parent->gameObject().GetScene() : activeScene_;
    if (!scene) scene = &CreateScene("Untitled");
    BeginBuild();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Depth first: make every object and empty component first, then copy the
    // fields, so references anywhere in the tree can point at the clones.
    struct Cloner {
        World& world;
        CloneMap& map;
        std::vector<std::pair<const Component*, Component*>>& pairs;
        GameObject& Clone(const GameObject& source, Scene& scene, Transform* parent) {
            GameObject& copy = world.CreateGameObjectIn(scene, source.Name());
            copy.layer_ = source.layer_;
            copy.activeSelf_ = source.activeSelf_;
            if (parent) copy.transform().SetParent(parent, false);
            copy.transform().SetLocalPosition(source.transform().LocalPosition());
            copy.transform().SetLocalRotation(source.transform().LocalRotation());
            copy.transform().SetLocalScale(source.transform().LocalScale());
            map.Add(source.Id(), &copy);
            map.Add(source.transform().Id(), &copy.transform());
            for (const auto& component : source.Components()) {
                if (component.get() == &source.transform() || component->destroyed_) continue;
                std::unique_ptr<Component> fresh = ComponentRegistry::Instance().CreateLike(*component);
                if (!fresh) continue;
                std::uint8_t hooks = ComponentRegistry::Instance().HooksLike(*component);
                Component& added = copy.AddComponent(std::move(fresh), hooks);
                map.Add(component->Id(), &added);
                pairs.emplace_back(component.get(), &added);
            }
            for (Transform* child : source.transform().Children())
                Clone(child->gameObject(), scene, &copy.transform());
            return copy;
        }
    } cloner{*this, map, pairs};
    GameObject& root = cloner.Clone(original, *scene, parent);
    for (auto& [source, copy] : pairs)
        ComponentRegistry::Instance().CopyFields(*source, *copy, map);
    if (parent && keepWorldPlacement) {
        root.transform().SetPositionAndRotation(original.transform().Position(),
                                                original.transform().Rotation());
    } else if (!parent) {
        root.transform().SetPositionAndRotation(original.transform().Position(),
                                                original.transform().Rotation());
    }
    EndBuild({&root});
    return &root;
}

// ---- lifecycle -------------------------------------------------------------

void World::OnComponentAdded(Component& component) {
    if (buildDepth_ > 0) return;
    const CurrentScope current(*this);
    if (component.gameObject().activeInHierarchy_) Activate(component);
}

void World::OnActiveChanged(GameObject& object) {
    if (buildDepth_ > 0) return;
    const CurrentScope current(*this);
    Transform* parent = object.transform().Parent();
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : object.scene_->loaded_;
    Propagate(object, parentActive);
}

void World::OnEnabledChanged(Component& component) {
    if (buildDepth_ > 0 || !component.gameObject().activeInHierarchy_ || component.destroyed_) return;
    const CurrentScope current(*this);
    if (component.IsEnabledFlag())
        Activate(component);
    else
        Deactivate(component);
}

void World::Activate(Component& component) {
    GameObject& object = component.gameObject();
    if (&component == object.transform_) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
        if (!object.activeInHierarchy_) return;
    }
    if (component.IsEnabledFlag() && !component.activeAndEnabled_) {
        component.activeAndEnabled_ = true;
        SetUpdateWake(component, kAwake);
        component.OnEnable();
        if (!component.started_) QueueStart(component);
    }
}

bool World::StartsLater(const Component* a, const Component* b) {
    return a->startOrder_ > b->startOrder_;
}

void World::QueueStart(Component& component) {
    // Its place is taken once, after its OnEnable: what that switched on comes first.
    if (component.startOrder_ == 0) component.startOrder_ = ++lastStartOrder_;
    if (component.startDue_) return;
    component.startDue_ = true;
    dueStarts_.push_back(&component);
    std::push_heap(dueStarts_.begin(), dueStarts_.end(), StartsLater);
}

void World::Deactivate(Component& component) {
    if (!component.activeAndEnabled_) return;
    component.activeAndEnabled_ = false;
    SetUpdateWake(component, kAsleep);
    component.OnDisable();
}

void World::MarkActive(GameObject& object, std::vector<GameObject*>& marked) {
    // Parent first, depth first, on a stack of our own: a deep chain would overflow the call stack.
    std::vector<GameObject*>& stack = walkStack_;
    stack.assign(1, &object);
    while (!stack.empty()) {
        GameObject* next = stack.back();
        stack.pop_back();
        if (!next->activeSelf_ || next->destroyed_ || next->activeInHierarchy_) continue;
        next->activeInHierarchy_ = true;
        marked.push_back(next);
        const auto& children = next->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

void World::SwitchOff(GameObject& object) {
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.destroyed_) continue;
        StopRoutinesOf(component);
        Deactivate(component);
    }
}

void World::Propagate(GameObject& object, bool parentActive) {
    bool active = parentActive && object.activeSelf_ && !object.destroyed_;
    if (active == object.activeInHierarchy_) return;
    if (active) {
        // The whole tree reads as active before the first hook runs; the marked list is in
        // parent-first, depth-first order. A hook may switch part of it off again (that part is
        // then skipped) or on (its hooks have run; running them again does nothing).
        // The list is a stack shared with activations nested in the hooks, which pop their own part.
        const std::size_t first = marked_.size();
        MarkActive(object, marked_);
        const std::size_t end = marked_.size();
        for (std::size_t m = first; m < end; ++m) {
            GameObject& each = *marked_[m];
            // Indexes, not iterators: call-backs may add components or children.
            for (std::size_t i = 0; i < each.components_.size(); ++i) {
                if (!each.activeInHierarchy_) break;
                Component& component = *each.components_[i];
                if (!component.destroyed_) Activate(component);
            }
        }
        marked_.resize(first);
        return;
    }
    SwitchOff(object);
    // Then the active objects below, depth first, on a stack of our own rather than the call stack,
    // which a deep chain would overflow. Call-backs may add children (indexes, not iterators) or
    // switch objects off themselves, working above this call's part of the stack.
    const std::size_t base = switchingOff_.size();
    switchingOff_.push_back({&object, 0});
    while (switchingOff_.size() > base) {
        GameObject* parent = switchingOff_.back().object;
        const std::size_t next = switchingOff_.back().nextChild++;
        const auto& children = parent->transform_->children_;
        if (next >= children.size()) {
            switchingOff_.pop_back();
            continue;
        }
        GameObject& child = children[next]->gameObject();
        if (!child.activeInHierarchy_) continue;
        SwitchOff(child);
        switchingOff_.push_back({&child, 0});
    }
}

void World::RegisterHooks(Component& component) {
    std::uint8_t hooks = component.hooks_;
    if (hooks & kHookUpdate) {
        component.updateSlot_ = static_cast<std::uint32_t>(updates_.size());
        updates_.push_back(&component);
        updateWake_.push_back(component.activeAndEnabled_ ? kAwake : kAsleep);
    }
    if (hooks & kHookFixedUpdate) fixedUpdates_.push_back(&component);
    if (hooks & kHookLateUpdate) lateUpdates_.push_back(&component);
}

// ---- the frame -------------------------------------------------------------

void World::Step(float unscaledDeltaTime) {
    const CurrentScope current(*this);
    unscaledDeltaTime = std::max(unscaledDeltaTime, 0.0f);
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.deltaTime = std::min(unscaledDeltaTime, Time::kMaximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDeltaTime;
    ++time_.frameCount;

    for (Subsystem* s : subsystems_)
        s->OnInput();
    for (Subsystem* s : subsystems_)
        s->OnCompletions();
    RunStarts();
    RunFixedSteps();
    RunUpdatePass();
    RunRoutines(false);
    for (Subsystem* s : subsystems_)
        s->OnTweens();
    RunUpdates(lateUpdates_, &Component::LateUpdate);
    FlushDestroyed();
    for (Subsystem* s : subsystems_)
        s->OnRender();
}

void World::RunStarts() {
    // In start order. Starts may switch more components on: those with a later place start in this
    // pass too, those with an earlier one (which the pass has gone by) in the next.
    std::uint32_t reached = 0;
    while (!dueStarts_.empty()) {
        std::pop_heap(dueStarts_.begin(), dueStarts_.end(), StartsLater);
        Component* component = dueStarts_.back();
        dueStarts_.pop_back();
        if (component->startOrder_ < reached) {
            dueLater_.push_back(component);
            continue;
        }
        reached = component->startOrder_;
        component->startDue_ = false;
        // Switched off again, or gone, since: due again when next switched on.
        if (component->destroyed_ || component->started_ || !component->activeAndEnabled_) continue;
        component->started_ = true;
        RegisterHooks(*component);
        component->Start();
    }
    if (dueLater_.empty()) return;
    dueStarts_.swap(dueLater_);
    std::make_heap(dueStarts_.begin(), dueStarts_.end(), StartsLater);
}

int World::FixedStepsToRun() const {
    const double step = time_.fixedDeltaTime;
    int due = 0;
    // Counted by the very sums the steps make, so a frame runs exactly the steps it counted.
    for (double t = time_.fixedTime; t + step <= time_.time + kTimeTolerance; t += step)
        ++due;
    const int limit = time_.deferredFixedStepLimit;
    if (limit <= 0 || due <= 1) return due;
    return std::max(1, due - limit);
}

void World::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    for (int run = FixedStepsToRun(); run > 0; --run) {
        time_.fixedTime += step;
        time_.inFixedStep = true;
        RunUpdates(fixedUpdates_, &Component::FixedUpdate);
        for (Subsystem* s : subsystems_)
            s->OnPhysicsStep(time_.fixedDeltaTime);
        for (Subsystem* s : subsystems_)
            s->OnContacts();
        RunRoutines(true);
        time_.inFixedStep = false;
    }
}

void World::RunUpdates(std::vector<Component*>& list, void (Component::*hook)()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        if (component->activeAndEnabled_ && !component->destroyed_) (component->*hook)();
    }
}

void World::RunUpdatePass() {
    const double now = time_.time;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (updateWake_[i] > now) continue;
        Component* component = updates_[i];
        if (component->activeAndEnabled_ && !component->destroyed_) component->Update();
    }
}

void World::SetUpdateWake(Component& component, double gameTime) {
    if (component.updateSlot_ < updateWake_.size()) updateWake_[component.updateSlot_] = gameTime;
}

void World::SkipUpdates(Component& component, double gameTime) {
    if (component.activeAndEnabled_ && !component.destroyed_) SetUpdateWake(component, gameTime);
}

void World::CompactUpdates() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Component* component = updates_[i];
        if (component->destroyed_) continue;
        component->updateSlot_ = static_cast<std::uint32_t>(kept);
        updateWake_[kept] = updateWake_[i];
        updates_[kept++] = component;
    }
    updates_.resize(kept);
    updateWake_.resize(kept);
}

// ---- routines --------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!owner.gameObject().activeInHierarchy_ || owner.destroyed_) {
        Log::Warning("Routine not started: '{}' is inactive", owner.gameObject().Name());
        return {};
    }
    const CurrentScope current(*this);
    RoutineState& ref = TakeState();
    ref.id = nextRoutineId_++;
    ref.handle = routine.Release();
    ref.handle.promise().state = &ref;
    ref.owner = &owner;
    routines_.push_back(&ref);
    ResumeRoutine(ref);
    return {ref.id};
}

namespace {

// Routine states, kept for the next start (main thread only, like the routines).
detail::BlockPool gRoutineStates;

} // namespace

RoutineState& World::TakeState() {
    return *new (gRoutineStates.Allocate(sizeof(RoutineState))) RoutineState{};
}

void World::ReleaseState(RoutineState* state) {
    state->~RoutineState();
    gRoutineStates.Free(state, sizeof(RoutineState));
}

void World::ResumeRoutine(RoutineState& state) {
    state.wait = WaitKind::None;
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done()) state.finished = true;
    if (state.finished && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    // A routine waiting for this one goes on in the same frame.
    if (state.finished) {
        for (std::size_t i = 0; i < routines_.size(); ++i) {
            RoutineState& waiter = *routines_[i];
            if (!waiter.finished && !waiter.running && waiter.wait == WaitKind::Routine &&
                waiter.awaitedRoutine == state.id)
                ResumeRoutine(waiter);
        }
    }
}

namespace {
void StopState(RoutineState& state) {
    if (state.finished) return;
    state.finished = true;
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}
} // namespace

void World::StopRoutine(RoutineHandle handle) {
    for (RoutineState* state : routines_)
        if (state->id == handle.id) StopState(*state);
}

void World::StopRoutinesOf(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == &owner) StopState(*routines_[i]);
}

bool World::IsRoutineRunning(std::uint64_t id) const {
    for (const RoutineState* state : routines_)
        if (state->id == id) return !state->finished;
    return false;
}

std::size_t World::RoutineCount() const {
    std::size_t count = 0;
    for (const RoutineState* state : routines_)
        count += state->finished ? 0 : 1;
    return count;
}

void World::RunRoutines(bool physicsWaiters) {
    const std::int64_t frame = time_.frameCount;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& state = *routines_[i];
        if (state.finished || state.running) continue;
        bool resume = false;
        if (physicsWaiters) {
            resume = state.wait == WaitKind::FixedUpdate;
        } else {
            switch (state.wait) {
            case WaitKind::Frame:
                resume = frame > state.suspendFrame;
                break;
            case WaitKind::Seconds:
                resume = frame > state.suspendFrame && time_.time + kTimeTolerance >= state.resumeAt;
                break;
            case WaitKind::Condition:
                resume = state.condition(state.conditionData) == state.resumeWhen;
                break;
            case WaitKind::Routine:
                resume = !IsRoutineRunning(state.awaitedRoutine);
                break;
            default:
                break;
            }
        }
        if (resume) ResumeRoutine(state);
    }
}

void World::CompactRoutines() {
    std::size_t kept = 0;
    for (RoutineState* state : routines_) {
        if (state->finished && !state->running)
            ReleaseState(state);
        else
            routines_[kept++] = state;
    }
    routines_.resize(kept);
}

namespace detail {
void SuspendOn(Routine::Handle handle, WaitKind kind) {
    RoutineState* state = handle.promise().state;
    state->wait = kind;
    state->suspendFrame = World::Current().Clock().frameCount;
}
double CurrentGameTime() {
    const TimeState& t = World::Current().Clock();
    return t.inFixedStep ? t.fixedTime : t.time;
}
} // namespace detail

// ---- destruction -----------------------------------------------------------

void World::CollectTree(GameObject& object, std::vector<GameObject*>& out) {
    // Parent before children, in sibling order; without recursion, for deep chains.
    std::vector<GameObject*>& stack = walkStack_;
    stack.assign(1, &object);
    while (!stack.empty()) {
        GameObject* next = stack.back();
        stack.pop_back();
        out.push_back(next);
        const auto& children = next->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

void World::DestroyTree(GameObject& root) {
    std::vector<GameObject*>& tree = scratchTree_;
    tree.clear();
    CollectTree(root, tree);
    // Objects of the tree that an earlier destroy already handled stay out.
    std::erase_if(tree, [](GameObject* o) { return o->destroyed_; });
    for (GameObject* object : tree) {
        for (auto& component : object->components_)
            StopRoutinesOf(*component);
        for (auto& component : object->components_)
            Deactivate(*component);
        object->activeInHierarchy_ = false;
    }
    for (GameObject* object : tree) {
        for (auto& component : object->components_) {
            if (component->destroyed_) continue;
            component->destroyed_ = true;
            if (component->awoken_) component->OnDestroy();
        }
        object->destroyed_ = true;
    }
    for (GameObject* object : tree)
        freeQueue_.push_back(object);
}

void World::FlushDestroyed() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::swap(destroyQueue_, flushing_);
        for (GameObject* object : flushing_)
            if (!object->destroyed_) DestroyTree(*object);
        flushing_.clear();
        std::swap(componentDestroyQueue_, flushingComponents_);
        for (Component* component : flushingComponents_) {
            if (component->destroyed_) continue;
            StopRoutinesOf(*component);
            Deactivate(*component);
            component->destroyed_ = true;
            if (component->awoken_) component->OnDestroy();
            looseComponents_.push_back(component);
        }
        flushingComponents_.clear();
    }
    if (freeQueue_.empty() && looseComponents_.empty() && scenesToFree_.empty()) {
        CompactRoutines();
        return;
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    if (std::erase_if(dueStarts_, gone) > 0)
        std::make_heap(dueStarts_.begin(), dueStarts_.end(), StartsLater);
    CompactUpdates();
    std::erase_if(fixedUpdates_, gone);
    std::erase_if(lateUpdates_, gone);
    CompactRoutines();
    for (Component* component : looseComponents_) {
        for (Subsystem* s : subsystems_)
            s->OnComponentDestroyed(*component);
        auto& list = component->gameObject_->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == component) {
                list.erase(it);
                break;
            }
    }
    looseComponents_.clear();
    for (GameObject* object : freeQueue_)
        for (auto& component : object->components_)
            for (Subsystem* s : subsystems_)
                s->OnComponentDestroyed(*component);
    // Detach the roots of destroyed trees; children go with their parents.
    for (GameObject* object : freeQueue_) {
        Transform& t = *object->transform_;
        if (t.parent_ && !t.parent_->gameObject().destroyed_) {
            auto& siblings = t.parent_->children_;
            siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        } else if (!t.parent_) {
            object->scene_->RemoveRoot(object);
        }
    }
    for (GameObject* object : freeQueue_)
        FreeObject(*object);
    freeQueue_.clear();
    for (Scene* scene : scenesToFree_) {
        for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
            if (it->get() == scene) {
                scenes_.erase(it);
                break;
            }
    }
    scenesToFree_.clear();
}

void World::FreeObject(GameObject& object) {
    std::size_t index = object.storeIndex_;
    assert(objects_[index].get() == &object);
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->storeIndex_ = index;
    }
    objects_.pop_back();
}

void World::AddSubsystem(Subsystem* subsystem) {
    if (std::find(subsystems_.begin(), subsystems_.end(), subsystem) != subsystems_.end()) return;
    subsystems_.push_back(subsystem);
    subsystem->world_ = this;
}

void World::RemoveSubsystem(Subsystem* subsystem) {
    std::erase(subsystems_, subsystem);
    for (ServiceEntry& entry : services_)
        if (entry.subsystem == subsystem) entry = {};
}

} // namespace engine
