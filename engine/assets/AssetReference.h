#pragma once
// An addressable handle to a scene, a template or a definition asset: its key
// in the catalogue (or a path below assets/). Written in data as the key string.
#include "engine/assets/AssetFieldReader.h"

#include <string>

namespace engine {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    bool IsSet() const { return !key_.empty(); }
    bool operator==(const AssetReference&) const = default;

private:
    std::string key_;
};

// Read through the asset system, an unknown key or one leaving assets/ is reported and skipped.
template <> struct FieldTraits<AssetReference> {
    static void Copy(AssetReference& target, const AssetReference& source, const CloneMap&) {
        target = source;
    }
    static bool Read(AssetReference& target, const FieldValue& value, FieldReader& reader) {
        if (value.IsNull()) {
            target = AssetReference();
            return true;
        }
        if (!value.IsString()) return reader.Fail("expected an asset key string"), false;
        std::string key = value.String();
        if (auto* checker = dynamic_cast<AssetFieldReader*>(&reader); checker && !checker->CheckAssetKey(key))
            return false;
        target = AssetReference(std::move(key));
        return true;
    }
};

} // namespace engine
