#pragma once
// The field reader the asset system hands to field traits: besides object
// references it resolves definition keys and checks asset keys in data.
#include "engine/core/FieldTraits.h"

#include <memory>
#include <string>

namespace engine {

class DefinitionAsset;

class AssetFieldReader : public FieldReader {
public:
    // The shared instance for `key`, loading it if needed; nullptr after reporting through Fail.
    virtual std::shared_ptr<DefinitionAsset> LoadDefinition(const std::string& key) = 0;
    // False after reporting through Fail when `key` is unknown or leaves assets/.
    virtual bool CheckAssetKey(const std::string& key) = 0;
};

} // namespace engine
