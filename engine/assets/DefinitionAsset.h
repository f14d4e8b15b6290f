#pragma once
// Definition assets: stored data objects (a material, a curve, a currency)
// shared by every component that refers to them. One instance per key; a
// component field `std::shared_ptr<SomeDefinition>` is written in data as the key.
#include "engine/assets/AssetFieldReader.h"

#include <memory>
#include <string>

namespace engine {

class DefinitionAsset {
public:
    virtual ~DefinitionAsset() = default;
    // The key it was loaded by; empty for one made in code.
    const std::string& Key() const { return key_; }

private:
    friend class DefinitionCache;
    std::string key_;
};

// Written as the key string, or null for none. Clones share the instance.
template <class D>
struct FieldTraits<std::shared_ptr<D>, std::enable_if_t<std::is_base_of_v<DefinitionAsset, D>>> {
    static void Copy(std::shared_ptr<D>& target, const std::shared_ptr<D>& source, const CloneMap&) {
        target = source;
    }
    static bool Read(std::shared_ptr<D>& target, const FieldValue& value, FieldReader& reader) {
        if (value.IsNull()) {
            target.reset();
            return true;
        }
        if (!value.IsString()) return reader.Fail("expected an asset key string"), false;
        auto* assets = dynamic_cast<AssetFieldReader*>(&reader);
        if (!assets) return reader.Fail("definition assets can only be read through the asset system"), false;
        std::string key = value.String();
        std::shared_ptr<DefinitionAsset> loaded = assets->LoadDefinition(key);
        if (!loaded) return false;
        std::shared_ptr<D> typed = std::dynamic_pointer_cast<D>(loaded);
        if (!typed) return reader.Fail("asset '" + key + "' is a definition of another type"), false;
        target = std::move(typed);
        return true;
    }
};

} // namespace engine
