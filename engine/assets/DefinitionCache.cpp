/*
 * Builds definition assets from JSON and keeps one shared instance per key. Load tries the cache,
 * then the prefetched files, then the disk, and hands the file to Build, which creates the object
 * by its type name and fills its fields. A field that names another definition comes back into
 * Load through the reader, so building is recursive and a stack of keys in progress stops cycles.
 * Prefetch walks the same references ahead of time but only reads files; it touches neither the
 * cache nor that stack.
 */
#include "engine/assets/DefinitionCache.h"

#include "engine/assets/CatalogueFieldReader.h"
#include "engine/assets/DefinitionRegistry.h"
#include "engine/assets/JsonFieldValue.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Reads the fields of one definition file; every problem is one error line naming file and field.
class DefinitionReader final : public CatalogueFieldReader {
public:
    // Keeps a reference to `file`, so the name must outlive the reader.
    DefinitionReader(DefinitionCache& cache, CatalogueSource& catalogue,
                     const PrefetchedDefinitions* prefetched, const std::string& file)
        : CatalogueFieldReader(cache, catalogue, prefetched), file_(file) {}

    // Must come before each field is read: it names the field in error lines and clears the
    // failure left by the previous one.
    void SetField(const std::string& field) {
        field_ = field;
        failed_ = false;
    }
    bool Failed() const { return failed_; }

    Object* ResolveObject(const FieldValue&) override {
        Fail("a definition asset cannot refer to scene objects");
        return nullptr;
    }
    void Fail(const std::string& why) override {
        failed_ = true;
        Log::Error("{}: field '{}': {}; skipped", file_, field_, why);
    }

private:
    const std::string& file_;
    std::string field_;
    bool failed_ = false;
};

// Gathers string values at any depth; object keys are not collected, since iterating an object
// yields its values.
void CollectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string())
        out.push_back(value.get<std::string>());
    else if (value.is_structured())
        for (const auto& item : value)
            CollectStrings(item, out);
}

} // namespace

std::shared_ptr<DefinitionAsset> DefinitionCache::Cached(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

std::shared_ptr<DefinitionAsset>
DefinitionCache::Load(const std::string& key, const PrefetchedDefinitions* prefetched, std::string& error) {
    if (auto cached = Cached(key)) return cached;
    if (prefetched) {
        auto it = prefetched->find(key);
        if (it != prefetched->end()) return Build(key, it->second, prefetched, error);
    }
    std::vector<std::string> errors;
    AssetLocation location;
    // On failure the last line is the reason and goes to the caller through `error`. Lines before
    // it concern the catalogue itself and are logged here, as they are when the look-up succeeds.
    bool found = catalogue_.Locate(key, AssetKind::Definition, location, errors);
    if (!found) {
        error = errors.back();
        errors.pop_back();
    }
    for (const std::string& line : errors)
        Log::Error("{}", line);
    if (!found) return nullptr;
    return Build(key, ReadJsonFile(location.file, location.name), prefetched, error);
}

std::shared_ptr<DefinitionAsset> DefinitionCache::Build(const std::string& key, const JsonFile& file,
                                                        const PrefetchedDefinitions* prefetched,
                                                        std::string& error) {
    if (auto cached = Cached(key)) return cached;
    if (!file.document) {
        error = file.error;
        return nullptr;
    }
    // If A needs B and B needs A, the stack is [A, B] when A is asked for again. That request
    // fails, B logs the field as skipped and is still cached, and then A completes with B in
    // place.
    if (std::find(building_.begin(), building_.end(), key) != building_.end()) {
        error = "definition asset '" + key + "' refers to itself";
        return nullptr;
    }
    const nlohmann::json& doc = *file.document;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        error = file.name + ": a definition asset needs a \"type\" string";
        return nullptr;
    }
    const std::string typeName = doc["type"].get<std::string>();
    const DefinitionType* type = DefinitionRegistry::Instance().Find(typeName);
    if (!type) {
        error = file.name + ": unknown definition type '" + typeName + "'";
        return nullptr;
    }
    // From here on the build succeeds: bad fields are logged and skipped, and the asset keeps what
    // its factory gave it for them.
    std::shared_ptr<DefinitionAsset> asset = type->create();
    asset->key_ = key;
    for (const auto& [name, value] : doc.items())
        if (name != "type" && name != "fields") Log::Error("{}: unknown key '{}'; skipped", file.name, name);

    building_.push_back(key);
    if (doc.contains("fields")) {
        DefinitionReader reader(*this, catalogue_, prefetched, file.name);
        const nlohmann::json& fields = doc["fields"];
        if (!fields.is_object()) {
            Log::Error("{}: \"fields\" must be an object; skipped", file.name);
        } else {
            for (const auto& [name, value] : fields.items()) {
                reader.SetField(name);
                const DefinitionField* field = type->FindField(name);
                if (!field) {
                    reader.Fail("unknown field of '" + typeName + "'");
                    continue;
                }
                // A reader that has already called Fail has logged its reason; the generic line is
                // only for one that returned false silently.
                if (!field->read(*asset, JsonFieldValue(value), reader) && !reader.Failed())
                    reader.Fail("bad value");
            }
        }
    }
    // The key leaves the stack as the asset enters the cache, so later requests find the instance
    // instead of a cycle.
    building_.pop_back();
    cache_[key] = asset;
    return asset;
}

int DefinitionCache::ReleaseUnreferenced() {
    int released = 0;
    // Repeat: a released definition may have been the last holder of another.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of one means the cache is the sole holder. Say 'Material' holds 'Curve' and
            // nothing else does: pass one keeps 'Curve' (count 2) and drops 'Material', pass two
            // drops 'Curve', pass three changes nothing, and the result is 2.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void DefinitionCache::Prefetch(const nlohmann::json& document, CatalogueSource& catalogue,
                               PrefetchedDefinitions& out) {
    std::vector<std::string> strings;
    CollectStrings(document, strings);
    std::vector<std::string> ignored;
    std::shared_ptr<const Catalogue> entries = catalogue.Get(ignored);
    for (const std::string& key : strings) {
        const CatalogueEntry* entry = entries->Find(key);
        // Most strings are ordinary data and match no entry. Skipping keys already in `out` avoids
        // second reads and ends the recursion on cyclic references.
        if (!entry || entry->kind != AssetKind::Definition || out.count(key)) continue;
        AssetLocation location;
        std::vector<std::string> errors;
        if (!catalogue.Locate(key, AssetKind::Definition, location, errors)) continue;
        // Stored before recursing, so a cycle sees the key. Failed reads are stored too, and Build
        // later reports their error. The reference survives the recursion because map insertions
        // do not move elements.
        JsonFile& file = out[key] = ReadJsonFile(location.file, location.name);
        if (file.document) Prefetch(*file.document, catalogue, out);
    }
}

} // namespace engine
