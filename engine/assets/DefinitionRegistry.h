#pragma once
// The registry of definition asset types: each type's name, factory and data
// fields, declared once, like the component registry:
//
//   struct Curve : DefinitionAsset {
//       static void Describe(DefinitionBuilder<Curve>& d) { d.Field("keys", &Curve::keys); }
//       std::vector<Vec2> keys;
//   };
//   DefinitionRegistry::Instance().Register<Curve>(); // data names it "Curve"
#include "engine/assets/DefinitionAsset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

using DefinitionField = TypeField<DefinitionAsset>;
using DefinitionType = RegisteredType<DefinitionAsset, std::shared_ptr<DefinitionAsset>>;
template <class T> using DefinitionBuilder = BasicTypeBuilder<T, DefinitionType>;

class DefinitionRegistry : public TypeRegistry<DefinitionType> {
public:
    static DefinitionRegistry& Instance();

    template <class T> DefinitionType& Register() {
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                      "a definition type is made from data, so it needs a default constructor");
        return TypeRegistry::Register<T>();
    }
};

} // namespace engine
