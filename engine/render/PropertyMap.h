#pragma once
// Named shader properties as a field: written in data as an object of property name to value,
// e.g. {"_CircleRadius": 0.5} or {"_BaseColor": [1, 0, 0, 1]}.
#include "engine/core/FieldTraits.h"

#include <map>
#include <string>

namespace engine {

template <class V> using PropertyMap = std::map<std::string, V, std::less<>>;

template <class V> struct FieldTraits<PropertyMap<V>> {
    static void Copy(PropertyMap<V>& target, const PropertyMap<V>& source, const CloneMap&) {
        target = source;
    }
    static bool Read(PropertyMap<V>& target, const FieldValue& value, FieldReader& reader) {
        if (!value.IsObject()) return reader.Fail("expected an object of property names to values"), false;
        PropertyMap<V> read;
        bool ok = value.EachMember([&](const std::string& name, const FieldValue& item) {
            return FieldTraits<V>::Read(read[name], item, reader);
        });
        if (!ok) return false;
        target = std::move(read);
        return true;
    }
};

} // namespace engine
