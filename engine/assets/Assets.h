#pragma once
// The addressable asset system: a catalogue of keys, asynchronous scene loads
// and unloads, template instantiation and shared definition assets.
//
// Files are read and parsed on a worker thread; every operation completes on
// the main thread in OnCompletions at the start of a frame, never in the frame
// it started in. In deterministic mode (the default, for headless runs and
// tests) each operation completes on exactly the frame after it started, so a
// run replays exactly. Operations completing in one frame do so by descending
// priority (a scene load's own; every other operation has 0), then in the order
// they started. A failure is logged as one error line and carried by the
// operation; nothing is thrown. A loaded scene is named by its key. A template
// that failed to load is remembered until the next scene load or catalogue
// read: later requests for it fail with the same text and log nothing more.
//
// The Assets must be destroyed before their World.
#include "engine/assets/AssetReference.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/DefinitionCache.h"
#include "engine/assets/DefinitionRegistry.h"
#include "engine/assets/SceneInstance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetWorker;

struct AssetsOptions {
    std::filesystem::path root = "assets"; // the assets directory; holds catalogue.json
    bool deterministic = true;             // complete every operation on the next frame
};

enum class SceneEventKind { Loaded, Unloaded, Active };
// "loaded", "unloaded", "active".
const char* SceneEventName(SceneEventKind kind);

class Assets final : public Subsystem {
public:
    // Told of every scene the asset system opens or closes, and of each change of the active scene.
    using SceneObserver = std::function<void(SceneEventKind, const std::string& sceneName)>;

    explicit Assets(World& world, AssetsOptions options = {});
    ~Assets() override;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The asset system of the current World (registered with the World it is made for by the runtime).
    static Assets& Current();
    static Assets* CurrentOrNull();

    // Reads the catalogue. Other operations started first read it themselves.
    AsyncOperation<bool> InitializeAsync();

    // Opens a scene. Single closes every open scene first (when the load succeeds). Without
    // activateOnLoad the objects wait, built but asleep, for ActivateScene.
    AsyncOperation<SceneInstance> LoadSceneAsync(const AssetReference& scene,
                                                 LoadSceneMode mode = LoadSceneMode::Single,
                                                 bool activateOnLoad = true, int priority = 100);
    AsyncOperation<SceneInstance> LoadSceneAsync(std::string_view key,
                                                 LoadSceneMode mode = LoadSceneMode::Single,
                                                 bool activateOnLoad = true, int priority = 100);
    // Closes a scene this system loaded; its objects are destroyed at the end of that frame. A failure
    // (a scene not loaded) is not logged here: the operation carries its error for the caller to report.
    // releaseHandle: the load's record is released once the unload is done.
    AsyncOperation<SceneInstance> UnloadSceneAsync(const SceneInstance& scene, bool releaseHandle = true);
    // Wakes the objects of a scene loaded without activateOnLoad; false when there is nothing to wake.
    bool ActivateScene(const SceneInstance& scene);

    // A copy of a template: under `parent` keeping the template's local placement, or with
    // instantiateInWorldSpace its world placement; without a parent, in the active scene.
    AsyncOperation<Weak<GameObject>> InstantiateAsync(const AssetReference& prefab,
                                                      Transform* parent = nullptr,
                                                      bool instantiateInWorldSpace = false);
    AsyncOperation<Weak<GameObject>> InstantiateAsync(std::string_view key, Transform* parent = nullptr,
                                                      bool instantiateInWorldSpace = false);

    // The shared definition asset of that key, which must be a T.
    template <class T> AsyncOperation<std::shared_ptr<T>> LoadAssetAsync(std::string_view key);
    // Drops cached definition assets nothing else holds; returns how many went.
    int ReleaseUnreferencedAssets() { return definitions_.ReleaseUnreferenced(); }
    std::size_t CachedDefinitionCount() const { return definitions_.Size(); }
    std::size_t TemplateCount() const { return templates_.size(); }
    std::size_t PendingCount() const { return pending_.size(); }

    void SetSceneObserver(SceneObserver observer) { observer_ = std::move(observer); }

    void OnCompletions() override;

private:
    struct ReadResult;
    struct Pending {
        std::int64_t startFrame = 0;
        int priority = 0;
        std::uint64_t order = 0;
        std::shared_ptr<ReadResult> read; // null when no file is needed
        std::future<void> ready;
        std::function<void(ReadResult*)> complete;
    };

    AsyncOperation<std::shared_ptr<DefinitionAsset>> LoadDefinitionAsync(std::string_view key);
    // Queues `work` on the worker (if any) and the completion that uses its result.
    void Enqueue(int priority, std::function<void(ReadResult&)> work,
                 std::function<void(ReadResult*)> complete);
    std::function<void(ReadResult&)> ReadJob(std::string key, AssetKind kind);
    void CompleteScene(const AsyncOperation<SceneInstance>& op, const std::string& key, LoadSceneMode mode,
                       bool activate, ReadResult& read);
    void CompleteInstantiate(const AsyncOperation<Weak<GameObject>>& op, const std::string& key,
                             const Weak<Transform>& parent, bool hadParent, bool worldSpace,
                             ReadResult* read);
    GameObject* BuildTemplate(const std::string& key, ReadResult& read, std::string& error);
    // The chain of template files by which `file`, through the templates its fields name, would
    // copy itself ("a -> b -> a"); empty when it would not.
    std::string SelfInstantiation(const std::string& file, const std::vector<std::string>& referencedKeys);
    void Notify(SceneEventKind kind, const std::string& sceneName);
    void CheckActiveScene();
    static void LogLines(const std::vector<std::string>& lines);

    World& world_;
    AssetsOptions options_;
    CatalogueSource catalogue_;
    DefinitionCache definitions_;
    std::map<std::string, Weak<GameObject>, std::less<>> templates_;
    std::map<std::string, std::string, std::less<>> failedTemplates_; // key to the error it failed with
    // Each template file built so far, to the template files its fields name.
    std::map<std::string, std::vector<std::string>, std::less<>> templateLinks_;
    std::map<std::string, std::string, std::less<>> templateFiles_; // key to the file its template came from
    // The live copies this system made, with their template files; and the files whose copies asked
    // for copies of themselves since the last scene load (reported once each).
    std::vector<std::pair<Weak<GameObject>, std::string>> copies_;
    std::set<std::string, std::less<>> selfCopiesReported_;
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
    SceneObserver observer_;
    Weak<Scene> lastActive_;
    std::unique_ptr<AssetWorker> worker_;
};

template <class T> AsyncOperation<std::shared_ptr<T>> Assets::LoadAssetAsync(std::string_view key) {
    static_assert(std::is_base_of_v<DefinitionAsset, T>);
    auto op = AsyncOperation<std::shared_ptr<T>>::Start();
    std::string name(key);
    LoadDefinitionAsync(key).Completed(
        [op, name](const AsyncOperation<std::shared_ptr<DefinitionAsset>>& base) {
            if (base.Status() != AsyncOperationStatus::Succeeded) return op.Fail(base.ErrorText());
            std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(base.Result());
            if (typed) return op.Succeed(std::move(typed));
            const DefinitionType* wanted = DefinitionRegistry::Instance().FindFor<T>();
            std::string error = "Asset '" + name + "' is not a " +
                                (wanted ? wanted->name : std::string("definition of that type"));
            Log::Error("{}", error);
            op.Fail(error);
        });
    return op;
}

} // namespace engine
