/*
 * Turns requests for scenes, templates and definitions into pending entries, each pairing an
 * optional worker job with a main-thread completion. A job only reads and parses into its own
 * ReadResult; OnCompletions later runs the completions, which build objects, fill the template and
 * definition caches, log and settle the operation. Scenes and templates are both built by
 * SceneBuilder inside the world's BeginBuild and EndBuild. A built template stays in the world's
 * template store as the original, and later requests copy it without reading its file again.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetWorker.h"
#include "engine/assets/SceneBuilder.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <nlohmann/json.hpp>

namespace engine {

namespace {} // namespace

// What the worker hands to the completion: the parsed file and every line to log.
struct Assets::ReadResult {
    // Stays false until a job reaches its end, so an early return or an exception counts as a
    // failure.
    bool ok = false;
    std::vector<std::string> errors; // logged on the main thread; on failure the last says why
    JsonFile file;
    // Handed by pointer to the builder and to the definition cache, so the result must outlive the
    // build.
    PrefetchedDefinitions prefetched;
};

const char* SceneEventName(SceneEventKind kind) {
    switch (kind) {
    case SceneEventKind::Loaded:
        return "loaded";
    case SceneEventKind::Unloaded:
        return "unloaded";
    case SceneEventKind::Active:
        return "active";
    }
    return "?";
}

// Members initialise in the order the class declares them: options_ must stay ahead of catalogue_,
// which reads its root, and catalogue_ ahead of definitions_.
Assets::Assets(World& world, AssetsOptions options)
    : world_(world), options_(std::move(options)), catalogue_(options_.root), definitions_(catalogue_),
      worker_(std::make_unique<AssetWorker>()) {}

// Operations still pending are dropped without being completed, so their callers hear nothing
// more.
Assets::~Assets() {
    worker_.reset(); // joins: no job touches this object afterwards
    world_.RemoveSubsystem(this);
    // The template objects belong to the world's store, so those still alive are destroyed by hand
    // here.
    for (auto& [key, root] : templates_)
        if (GameObject* object = root.Get()) world_.Destroy(*object);
}

// Needs a current World that has an Assets. The check is an assert and vanishes under NDEBUG; use
// CurrentOrNull where either may be absent.
Assets& Assets::Current() {
    Assets* assets = CurrentOrNull();
    assert(assets && "the current World has no Assets");
    return *assets;
}

Assets* Assets::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    return world ? world->Service<Assets>() : nullptr;
}

void Assets::LogLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        Log::Error("{}", line);
}

void Assets::Notify(SceneEventKind kind, const std::string& sceneName) {
    if (observer_) observer_(kind, sceneName);
}

// Finds changes by comparing with the scene seen last, so a change made elsewhere is noticed at
// the next call. Losing the active scene is remembered but not announced, as there is no name to
// give.
void Assets::CheckActiveScene() {
    Scene* active = world_.ActiveScene();
    if (active == lastActive_.Get()) return;
    lastActive_ = active;
    if (active) Notify(SceneEventKind::Active, active->Name());
}

// The worker's part of a load: locate, read, parse, check the shape, read the definitions it names.
std::function<void(Assets::ReadResult&)> Assets::ReadJob(std::string key, AssetKind kind) {
    // The job captures the catalogue and not the Assets. The main thread uses the catalogue too,
    // in SelfInstantiation, so it has to bear calls from both threads.
    CatalogueSource* catalogue = &catalogue_;
    return [catalogue, key = std::move(key), kind](ReadResult& read) {
        AssetLocation location;
        // Completions take errors.back() whenever ok is false, so each failing exit must leave a
        // line behind; here Locate is relied on to add it.
        if (!catalogue->Locate(key, kind, location, read.errors)) return;
        read.file = ReadJsonFile(location.file, location.name);
        if (!read.file.document) {
            read.errors.push_back(read.file.error);
            return;
        }
        std::string error;
        if (kind != AssetKind::Definition &&
            !SceneBuilder::CheckShape(*read.file.document, read.file.name, error)) {
            read.errors.push_back(error);
            return;
        }
        // Fills this job's own set and not the shared cache, which only the main thread changes.
        DefinitionCache::Prefetch(*read.file.document, *catalogue, read.prefetched);
        read.ok = true;
    };
}

void Assets::Enqueue(int priority, std::function<void(ReadResult&)> work,
                     std::function<void(ReadResult*)> complete) {
    Pending pending;
    // An entry is due only in a frame after this one: a request made by a completion in frame 10
    // completes in frame 11 at the earliest.
    pending.startFrame = world_.Clock().frameCount;
    pending.priority = priority;
    pending.order = nextOrder_++;
    pending.complete = std::move(complete);
    // Without work, read stays null and the future invalid, so OnCompletions must test read before
    // it touches ready.
    if (work) {
        pending.read = std::make_shared<ReadResult>();
        // Shared by the job and the pending entry, so the result lives until both are done with
        // it.
        std::shared_ptr<ReadResult> read = pending.read;
        pending.ready = worker_->Submit(priority, [read, work = std::move(work)] { work(*read); });
    }
    pending_.push_back(std::move(pending));
}

void Assets::OnCompletions() {
    CheckActiveScene();
    const std::int64_t frame = world_.Clock().frameCount;
    // Due entries leave pending_ before any completion runs: a completion may start new
    // operations, and the push_back in Enqueue would invalidate iterators into it.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        bool started = it->startFrame < frame;
        // Deterministic mode counts an unfinished read as due and lets get() below block for it,
        // so the worker's speed cannot shift the frame. Otherwise the zero wait merely polls, and
        // an unfinished read stays for a later frame.
        bool readDone = !it->read || options_.deterministic ||
                        it->ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (started && readDone) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Priorities 0, 100, 0 with orders 4, 5, 6 complete as 5, 4, 6. The worker picks its queued
    // jobs by the same rule.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
    });
    for (Pending& pending : due) {
        ReadResult* read = pending.read.get();
        if (read) {
            try {
                // Rethrows whatever the job threw; the catch turns it into an error line, so the
                // completion finds one to fail with.
                pending.ready.get(); // waits in deterministic mode
            } catch (const std::exception& e) {
                read->ok = false;
                read->errors.push_back(std::string("Reading an asset failed: ") + e.what());
            }
        }
        pending.complete(read);
        CheckActiveScene();
    }
}

// ---- initialisation -------------------------------------------------------

AsyncOperation<bool> Assets::InitializeAsync() {
    auto op = AsyncOperation<bool>::Start();
    CatalogueSource* catalogue = &catalogue_;
    // With priority 0 this completes after a scene load of the default priority 100 that is due in
    // the same frame.
    Enqueue(
        0,
        [catalogue](ReadResult& read) {
            catalogue->Get(read.errors);
            // Any reported line counts as failure.
            read.ok = read.errors.empty();
        },
        [this, op](ReadResult* read) {
            failedTemplates_.clear(); // a new catalogue may name files the old one did not
            selfCopiesReported_.clear();
            LogLines(read->errors);
            if (read->ok)
                op.Succeed(true);
            else
                op.Fail(read->errors.back());
        });
    return op;
}

// ---- scenes -----------------------------------------------------------------

AsyncOperation<SceneInstance> Assets::LoadSceneAsync(const AssetReference& scene, LoadSceneMode mode,
                                                     bool activateOnLoad, int priority) {
    return LoadSceneAsync(std::string_view(scene.Key()), mode, activateOnLoad, priority);
}

AsyncOperation<SceneInstance> Assets::LoadSceneAsync(std::string_view key, LoadSceneMode mode,
                                                     bool activateOnLoad, int priority) {
    auto op = AsyncOperation<SceneInstance>::Start();
    // The completion runs in a later frame, when the characters behind the view may be gone, so it
    // keeps its own copy.
    std::string name(key);
    Enqueue(priority, ReadJob(name, AssetKind::Scene),
            [this, op, name, mode, activateOnLoad](ReadResult* read) {
                CompleteScene(op, name, mode, activateOnLoad, *read);
            });
    return op;
}

void Assets::CompleteScene(const AsyncOperation<SceneInstance>& op, const std::string& key,
                           LoadSceneMode mode, bool activate, ReadResult& read) {
    LogLines(read.errors);
    // Fails before anything is closed, so a bad key leaves the open scenes in place.
    if (!read.ok) return op.Fail(read.errors.back());
    failedTemplates_.clear(); // the new scene's requests try its templates afresh
    selfCopiesReported_.clear();
    if (mode == LoadSceneMode::Single) {
        // Walks a copy of the list, since unloading may change the world's own.
        for (Scene* open : std::vector<Scene*>(world_.LoadedScenes())) {
            world_.UnloadScene(*open);
            Notify(SceneEventKind::Unloaded, open->Name());
        }
    }
    Scene& scene = world_.CreateScene(key);
    auto record = std::make_shared<SceneLoadRecord>();
    record->key = key;
    record->mode = mode;
    SceneBuilder builder(world_, definitions_, catalogue_, &read.prefetched);
    world_.BeginBuild();
    std::vector<GameObject*> roots = builder.Build(*read.file.document, read.file.name, scene, false);
    if (activate) {
        record->activated = true;
        world_.EndBuild(roots);
    } else {
        // Held weakly, so an object destroyed before activation simply drops out of ActivateScene.
        for (GameObject* root : roots)
            record->waitingRoots.emplace_back(root);
        // The build must be closed in this case too; naming no roots leaves the objects asleep.
        world_.EndBuild({});
    }
    // The observer hears Loaded, then Active if the active scene changed, both before the
    // operation succeeds.
    Notify(SceneEventKind::Loaded, scene.Name());
    CheckActiveScene();
    op.Succeed(SceneInstance(Weak<Scene>(&scene), record));
}

// Acts at once instead of going through the queue.
bool Assets::ActivateScene(const SceneInstance& scene) {
    const std::shared_ptr<SceneLoadRecord>& record = scene.Record();
    if (!record || record->activated || !scene.IsLoaded()) return false;
    std::vector<GameObject*> roots;
    for (const Weak<GameObject>& root : record->waitingRoots)
        if (GameObject* object = root.Get()) roots.push_back(object);
    record->waitingRoots.clear();
    // Set before the roots wake, so a nested call meanwhile would return false and not wake them
    // twice.
    record->activated = true;
    // Nothing is built between these two calls; EndBuild is wanted for waking the roots it is
    // given.
    world_.BeginBuild();
    world_.EndBuild(roots);
    return true;
}

AsyncOperation<SceneInstance> Assets::UnloadSceneAsync(const SceneInstance& scene, bool releaseHandle) {
    auto op = AsyncOperation<SceneInstance>::Start();
    Enqueue(0, {}, [this, op, scene, releaseHandle](ReadResult*) {
        // Checked now and not at the request, since the scene may have closed in between, for
        // instance through a Single load completing earlier in this frame.
        Scene* target = scene.GetScene();
        if (!scene.IsValid() || !target || !target->IsLoaded()) {
            std::string error = scene.IsValid()
                                    ? "Cannot unload scene '" + scene.Key() + "': it is not loaded"
                                    : std::string("Cannot unload: the scene handle is empty");
            // The operation carries the error; whoever asked reports it, so it is logged once.
            return op.Fail(error);
        }
        // Copied first, because the observer is told after the unload, when the scene may be gone.
        std::string name = target->Name();
        world_.UnloadScene(*target);
        Notify(SceneEventKind::Unloaded, name);
        if (releaseHandle) {
            scene.Record()->released = true;
            scene.Record()->waitingRoots.clear();
        }
        op.Succeed(scene);
    });
    return op;
}

// ---- templates --------------------------------------------------------------

AsyncOperation<Weak<GameObject>> Assets::InstantiateAsync(const AssetReference& prefab, Transform* parent,
                                                          bool instantiateInWorldSpace) {
    return InstantiateAsync(std::string_view(prefab.Key()), parent, instantiateInWorldSpace);
}

AsyncOperation<Weak<GameObject>> Assets::InstantiateAsync(std::string_view key, Transform* parent,
                                                          bool instantiateInWorldSpace) {
    auto op = AsyncOperation<Weak<GameObject>>::Start();
    std::string name(key);
    auto cached = templates_.find(name);
    // An entry counts only while its object lives. A built or failed key needs no file, so no read
    // is queued; the completion looks both up again.
    bool built = cached != templates_.end() && cached->second.Get();
    bool failed = failedTemplates_.count(name) != 0;
    Weak<Transform> parentRef(parent);
    // Through the weak reference, no parent and a parent destroyed since look alike; this flag
    // tells them apart, and only the second is an error.
    bool hadParent = parent != nullptr;
    Enqueue(0, built || failed ? nullptr : ReadJob(name, AssetKind::Template),
            [this, op, name, parentRef, hadParent, instantiateInWorldSpace](ReadResult* read) {
                CompleteInstantiate(op, name, parentRef, hadParent, instantiateInWorldSpace, read);
            });
    return op;
}

// On failure returns null with the reason in `error`, already logged, so the caller only remembers
// it and fails the operation.
GameObject* Assets::BuildTemplate(const std::string& key, ReadResult& read, std::string& error) {
    LogLines(read.errors);
    if (!read.ok) {
        error = read.errors.back();
        return nullptr;
    }
    SceneBuilder builder(world_, definitions_, catalogue_, &read.prefetched);
    world_.BeginBuild();
    std::vector<GameObject*> roots =
        builder.Build(*read.file.document, read.file.name, world_.TemplateStore(), true);
    world_.EndBuild(roots); // the store is never loaded: template objects stay asleep
    if (roots.empty()) {
        error = read.file.name + ": a template needs one root object";
        Log::Error("{}", error);
        return nullptr;
    }
    // A template that copies itself through its references would copy itself without end.
    if (std::string chain = SelfInstantiation(read.file.name, builder.ReferencedKeys()); !chain.empty()) {
        error =
            read.file.name + ": it instantiates itself through its own references (" + chain + "); refused";
        Log::Error("{}", error);
        // The references are known only after the build, so a refused template has to be taken out
        // of the store again.
        for (GameObject* root : roots)
            world_.Destroy(*root);
        return nullptr;
    }
    // Cached by the key asked for, while the file is noted apart: a catalogue key and a path may
    // name the same file, and the self-copy checks compare files.
    templates_[key] = Weak<GameObject>(roots.front());
    templateFiles_[key] = read.file.name;
    return roots.front();
}

std::string Assets::SelfInstantiation(const std::string& file,
                                      const std::vector<std::string>& referencedKeys) {
    // A rebuild replaces the file's old links. They stay recorded even if the template is then
    // refused.
    std::vector<std::string>& links = templateLinks_[file];
    links.clear();
    for (const std::string& key : referencedKeys) {
        AssetLocation location;
        std::vector<std::string> ignored; // keys of scenes and definitions are no copies
        if (catalogue_.Locate(key, AssetKind::Template, location, ignored)) links.push_back(location.name);
    }
    // Breadth first through the templates built so far; the first member of a ring to be built
    // finds the ring open, the last closes it and is refused.
    std::map<std::string, std::string, std::less<>> reachedFrom{{file, ""}};
    std::vector<std::string> queue{file};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        auto known = templateLinks_.find(queue[next]);
        // A file not built yet has no links, so this branch ends here.
        if (known == templateLinks_.end()) continue;
        for (const std::string& target : known->second) {
            if (target == file) {
                // With a naming b, b naming c and c naming a, building a last meets a again at c.
                // Walking back collects a, c, b, and the reversed walk writes "a -> b -> c -> a".
                // A file naming itself gives "a -> a".
                std::vector<std::string> chain{file};
                for (std::string at = queue[next]; at != file; at = reachedFrom[at])
                    chain.push_back(at);
                std::string text = file;
                for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                    text += " -> " + *it;
                return text;
            }
            // Only the first visit queues a file, so the search ends even when it meets a ring
            // that does not include `file`.
            if (reachedFrom.emplace(target, queue[next]).second) queue.push_back(target);
        }
    }
    return "";
}

void Assets::CompleteInstantiate(const AsyncOperation<Weak<GameObject>>& op, const std::string& key,
                                 const Weak<Transform>& parent, bool hadParent, bool worldSpace,
                                 ReadResult* read) {
    GameObject* original = nullptr;
    // Looked up afresh: when two requests for one unbuilt key are due together, both carry a read;
    // the first builds the template and the second copies it, its own read unused.
    if (auto it = templates_.find(key); it != templates_.end()) original = it->second.Get();
    if (!original) {
        // Already failed since the last scene load (its line is logged): fail alike, quietly.
        if (auto it = failedTemplates_.find(key); it != failedTemplates_.end()) return op.Fail(it->second);
        // Not built yet; or, rarely, gone since the request: read it now.
        ReadResult local;
        if (!read) {
            // Runs the worker's job on the main thread, blocking it, so that the operation still
            // ends in this frame.
            ReadJob(key, AssetKind::Template)(local);
            read = &local;
        }
        std::string error;
        original = BuildTemplate(key, *read, error);
        if (!original) {
            failedTemplates_[key] = error;
            return op.Fail(error);
        }
    }
    // Covers a parent already gone and one marked destroyed but still present. The template built
    // above stays cached either way.
    if (hadParent && (!parent || parent->gameObject().IsDestroyed())) {
        std::string error = "Cannot instantiate '" + key + "': its parent was destroyed first";
        Log::Error("{}", error);
        return op.Fail(error);
    }
    // A copy asked for below a copy of the same file would ask for another below it in turn, one more
    // every frame, without end (a car whose skin key names the car's own template).
    const std::string& file = templateFiles_[key];
    std::erase_if(copies_, [](const auto& made) { return !made.first.Get(); });
    // Climbs from the parent itself to the topmost ancestor, and does nothing without a parent.
    // Five ancestors and 200 live copies cost at most 1,000 comparisons.
    for (Transform* above = parent.Get(); above; above = above->Parent()) {
        for (const auto& [copyRoot, copyFile] : copies_) {
            if (copyRoot.Get() != &above->gameObject() || copyFile != file) continue;
            std::string error =
                file + ": it instantiates itself ('" + key + "' asked for below a copy of it); refused";
            // Every such request fails, but only the first insertion of a file logs the line.
            if (selfCopiesReported_.insert(file).second) Log::Error("{}", error);
            return op.Fail(error);
        }
    }
    GameObject* copy = world_.Instantiate(*original, parent.Get(), worldSpace);
    // Requests made below this copy complete in a later frame at the earliest, so they find this
    // entry in place.
    copies_.emplace_back(Weak<GameObject>(copy), file);
    op.Succeed(Weak<GameObject>(copy));
}

// ---- definition assets ------------------------------------------------------

AsyncOperation<std::shared_ptr<DefinitionAsset>> Assets::LoadDefinitionAsync(std::string_view key) {
    auto op = AsyncOperation<std::shared_ptr<DefinitionAsset>>::Start();
    std::string name(key);
    bool cached = definitions_.Cached(name) != nullptr;
    Enqueue(0, cached ? nullptr : ReadJob(name, AssetKind::Definition), [this, op, name](ReadResult* read) {
        // Another request may have built the asset since; handing out the cached one keeps it
        // shared.
        if (auto asset = definitions_.Cached(name)) return op.Succeed(asset);
        ReadResult local;
        // The asset was cached at the request but has been released since, so it is read here on
        // the main thread.
        if (!read) {
            ReadJob(name, AssetKind::Definition)(local);
            read = &local;
        }
        LogLines(read->errors);
        if (!read->ok) return op.Fail(read->errors.back());
        std::string error;
        std::shared_ptr<DefinitionAsset> asset =
            definitions_.Build(name, read->file, &read->prefetched, error);
        if (!asset) {
            Log::Error("{}", error);
            return op.Fail(error);
        }
        op.Succeed(std::move(asset));
    });
    return op;
}

} // namespace engine
