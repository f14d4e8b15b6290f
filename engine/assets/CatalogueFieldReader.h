#pragma once
// The definition and key look-ups every reader of asset files shares: keys go
// through the catalogue, definitions through the shared cache.
#include "engine/assets/AssetFieldReader.h"
#include "engine/assets/DefinitionCache.h"

namespace engine {

class CatalogueFieldReader : public AssetFieldReader {
public:
    CatalogueFieldReader(DefinitionCache& cache, CatalogueSource& catalogue, const PrefetchedDefinitions* prefetched)
        : cache_(cache), catalogue_(catalogue), prefetched_(prefetched) {}

    std::shared_ptr<DefinitionAsset> LoadDefinition(const std::string& key) override {
        std::string error;
        std::shared_ptr<DefinitionAsset> loaded = cache_.Load(key, prefetched_, error);
        if (!loaded) Fail(error);
        return loaded;
    }
    bool CheckAssetKey(const std::string& key) override {
        std::string why;
        if (catalogue_.Knows(key, why)) return true;
        Fail(why);
        return false;
    }

private:
    DefinitionCache& cache_;
    CatalogueSource& catalogue_;
    const PrefetchedDefinitions* prefetched_;
};

} // namespace engine
