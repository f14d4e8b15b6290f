#pragma once
// The registry of definition asset types: each type's name, factory and data
// fields, declared once, like the component registry:
//
//   struct Curve : DefinitionAsset {
//       static void Describe(DefinitionBuilder<Curve>& d) { d.Field("keys", &Curve::keys); }
//       std::vector<Vec2> keys;
//   };
//   DefinitionRegistry::Instance().Register<Curve>("Curve");
#include "engine/assets/DefinitionAsset.h"

#include <functional>
#include <typeindex>
#include <vector>

namespace engine {

struct DefinitionField {
    std::string name;
    std::function<bool(DefinitionAsset& target, const FieldValue& value, FieldReader&)> read;
};

struct DefinitionType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<DefinitionAsset>()> create;
    std::vector<DefinitionField> fields;

    const DefinitionField* FindField(std::string_view fieldName) const;
};

template <class T> class DefinitionBuilder {
public:
    explicit DefinitionBuilder(DefinitionType& type) : type_(type) {}

    template <class M> DefinitionBuilder& Field(std::string name, M T::*member) {
        type_.fields.push_back(DefinitionField{
            std::move(name), [member](DefinitionAsset& target, const FieldValue& value, FieldReader& reader) {
                return FieldTraits<M>::Read(static_cast<T&>(target).*member, value, reader);
            }});
        return *this;
    }
    // Takes in the fields a base definition declares.
    template <class Base> DefinitionBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        DefinitionType scratch;
        DefinitionBuilder<Base> base(scratch);
        Base::Describe(base);
        for (auto& f : scratch.fields)
            type_.fields.push_back(std::move(f));
        return *this;
    }

private:
    DefinitionType& type_;
};

template <class T, class = void> struct HasDefinitionDescribe : std::false_type {};
template <class T>
struct HasDefinitionDescribe<T, std::void_t<decltype(T::Describe(std::declval<DefinitionBuilder<T>&>()))>>
    : std::true_type {};

class DefinitionRegistry {
public:
    static DefinitionRegistry& Instance();

    template <class T> DefinitionType& Register(std::string name) {
        static_assert(std::is_base_of_v<DefinitionAsset, T>);
        auto type = std::make_unique<DefinitionType>();
        type->name = std::move(name);
        type->type = typeid(T);
        type->create = [] { return std::shared_ptr<DefinitionAsset>(std::make_shared<T>()); };
        if constexpr (HasDefinitionDescribe<T>::value) {
            DefinitionBuilder<T> builder(*type);
            T::Describe(builder);
        }
        return Add(std::move(type));
    }

    const DefinitionType* Find(std::string_view name) const;
    template <class T> const DefinitionType* FindFor() const { return FindFor(typeid(T)); }
    const DefinitionType* FindFor(std::type_index type) const;

private:
    DefinitionType& Add(std::unique_ptr<DefinitionType> type);
    std::vector<std::unique_ptr<DefinitionType>> types_;
};

} // namespace engine
