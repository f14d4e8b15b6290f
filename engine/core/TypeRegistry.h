#pragma once
// One registry of types that data files name, shared by components and definition assets: each
// type's name (from the type, see TypeName.h), factory and data fields, declared once in the type's
// static Describe:
//
//   static void Describe(TypeBuilder<Mover>& t) { t.Inherit<MoverBase>().Field("speed", &Mover::speed); }
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// One field data may set: copied by Instantiate, read from a scene or definition file.
template <class Base> struct TypeField {
    std::string name;
    std::function<void(const Base& source, Base& target, const CloneMap&)> copy;
    std::function<bool(Base& target, const FieldValue& value, FieldReader&)> read;
};

// What the registry knows of one type derived from Base; Handle is what its factory returns
// (definitions are shared, so theirs is a shared_ptr).
template <class Base, class Handle = std::unique_ptr<Base>> struct RegisteredType {
    using BaseType = Base;
    using HandleType = Handle;

    std::string name;
    std::type_index type = typeid(void);
    // Empty for a type data cannot create (abstract, or no default constructor).
    std::function<Handle()> create;
    std::function<bool(const Base&)> isInstance;
    std::vector<TypeField<Base>> fields;

    const TypeField<Base>* FindField(std::string_view fieldName) const {
        for (const TypeField<Base>& field : fields)
            if (field.name == fieldName) return &field;
        return nullptr;
    }
};

// Collects the fields (and, for entries that have them, the operations) of T into its entry.
template <class T, class Entry> class BasicTypeBuilder {
public:
    using Base = typename Entry::BaseType;

    explicit BasicTypeBuilder(Entry& type) : type_(type) {}

    template <class M> BasicTypeBuilder& Field(std::string name, M T::*member) {
        type_.fields.push_back(
            TypeField<Base>{std::move(name),
                            [member](const Base& source, Base& target, const CloneMap& map) {
                                FieldTraits<M>::Copy(static_cast<T&>(target).*member,
                                                     static_cast<const T&>(source).*member, map);
                            },
                            [member](Base& target, const FieldValue& value, FieldReader& reader) {
                                return FieldTraits<M>::Read(static_cast<T&>(target).*member, value, reader);
                            }});
        return *this;
    }
    // An operation listeners in data may call; only entries that keep operations (components) take it.
    template <class... Params> BasicTypeBuilder& Method(std::string name, void (T::*method)(Params...)) {
        type_.template AddMethod<T>(std::move(name), method);
        return *this;
    }
    // Takes in what a base class declares.
    template <class Parent> BasicTypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Parent, T>);
        Entry scratch;
        BasicTypeBuilder<Parent, Entry> parent(scratch);
        Parent::Describe(parent);
        for (auto& field : scratch.fields)
            type_.fields.push_back(std::move(field));
        if constexpr (requires { scratch.methods; })
            for (auto& method : scratch.methods)
                type_.methods.push_back(std::move(method));
        return *this;
    }

private:
    Entry& type_;
};

// One error line: two different types go by one name in data, and the later one replaces the earlier.
void ReportSharedTypeName(std::string_view name);

template <class T, class Entry>
concept Describable = requires(BasicTypeBuilder<T, Entry>& builder) {
    T::Describe(builder);
};

// Types by name and by dynamic type. Registration functions may run more than once: a type registered
// again keeps its entry, and another type under a taken name replaces it (with an error line).
template <class Entry> class TypeRegistry {
public:
    using Base = typename Entry::BaseType;
    using Handle = typename Entry::HandleType;

    template <class T> Entry& Register() {
        static_assert(std::is_base_of_v<Base, T>);
        // Registered already: the entry stays as it is, so what points into it (a listener's
        // operation, a field) stays valid.
        for (auto& existing : types_)
            if (existing->type == typeid(T)) return *existing;
        auto entry = std::make_unique<Entry>();
        entry->name = std::string(TypeName<T>());
        entry->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            entry->create = [] {
                if constexpr (std::is_same_v<Handle, std::shared_ptr<Base>>)
                    return Handle(std::make_shared<T>());
                else
                    return Handle(std::make_unique<T>());
            };
        entry->isInstance = [](const Base& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        if constexpr (Describable<T, Entry>) {
            BasicTypeBuilder<T, Entry> builder(*entry);
            T::Describe(builder);
        }
        return Add(std::move(entry));
    }

    const Entry* Find(std::string_view name) const {
        for (const auto& entry : types_)
            if (entry->name == name) return entry.get();
        return nullptr;
    }
    const Entry* FindFor(std::type_index type) const {
        for (const auto& entry : types_)
            if (entry->type == type) return entry.get();
        return nullptr;
    }
    template <class T> const Entry* FindFor() const { return FindFor(typeid(T)); }

private:
    Entry& Add(std::unique_ptr<Entry> entry) {
        for (auto& existing : types_) {
            if (existing->name == entry->name) {
                ReportSharedTypeName(entry->name);
                *existing = std::move(*entry);
                return *existing;
            }
        }
        types_.push_back(std::move(entry));
        return *types_.back();
    }

    std::vector<std::unique_ptr<Entry>> types_;
};

} // namespace engine
