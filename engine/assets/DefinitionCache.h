#pragma once
// The loaded definition assets, one shared instance per key, built from JSON
// files through the DefinitionRegistry on the main thread:
//   {"type": "Curve", "fields": {"keys": [[0, 0], [1, 1]]}}
#include "engine/assets/Catalogue.h"
#include "engine/assets/DefinitionAsset.h"
#include "engine/assets/JsonFile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Definition files the worker already read for an operation, by key.
using PrefetchedDefinitions = std::map<std::string, JsonFile, std::less<>>;

class DefinitionCache {
public:
    explicit DefinitionCache(CatalogueSource& catalogue) : catalogue_(catalogue) {}

    // The instance for `key`: cached, else built from `prefetched` or read now.
    // nullptr with the reason in `error` (the caller reports it); problems inside
    // the file (unknown field, bad value) are logged as their own lines.
    std::shared_ptr<DefinitionAsset> Load(const std::string& key, const PrefetchedDefinitions* prefetched,
                                          std::string& error);
    // Builds and caches `key` from a file already read.
    std::shared_ptr<DefinitionAsset> Build(const std::string& key, const JsonFile& file,
                                           const PrefetchedDefinitions* prefetched, std::string& error);
    std::shared_ptr<DefinitionAsset> Cached(const std::string& key) const;
    // Drops the instances nothing outside the cache holds; returns how many went.
    int ReleaseUnreferenced();
    std::size_t Size() const { return cache_.size(); }

    // Reads, on any thread, the definition files that strings in `document` name, and theirs in turn.
    static void Prefetch(const nlohmann::json& document, CatalogueSource& catalogue,
                         PrefetchedDefinitions& out);

private:
    CatalogueSource& catalogue_;
    std::map<std::string, std::shared_ptr<DefinitionAsset>, std::less<>> cache_;
    std::vector<std::string> building_; // keys being built, to catch a definition that needs itself
};

} // namespace engine
