#pragma once
// The component registry: each component type's name, factory, data fields and
// editor-callable operations, declared once. Instantiate copies fields through
// it; scene files read fields through it.
//
//   class Mover : public Behaviour {
//   public:
//       static void Describe(TypeBuilder<Mover>& t) { t.Field("speed", &Mover::speed); }
//       float speed = 2.0f;
//   };
//   ComponentRegistry::Instance().Register<Mover>(); // data names it "Mover"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodInfo.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

using FieldInfo = TypeField<Component>;

struct ComponentType : RegisteredType<Component> {
    // The per-frame hooks the type overrides; the World calls only those.
    std::uint8_t hooks = 0;
    std::vector<MethodInfo> methods;

    const MethodInfo* FindMethod(std::string_view methodName) const;

    // An operation listeners in data may call; its parameters are bools, ints, floats or strings.
    template <class T, class... Params> void AddMethod(std::string methodName, void (T::*method)(Params...)) {
        static_assert((kIsCallArgument<std::decay_t<Params>> && ...),
                      "operations called from data take bool, int, float or string arguments");
        MethodInfo info;
        info.name = std::move(methodName);
        info.parameters = {KindOf<std::decay_t<Params>>()...};
        info.call = [method](Component& c, [[maybe_unused]] const CallArgument* arguments) {
            CallWith(static_cast<T&>(c), method, arguments, std::index_sequence_for<Params...>{});
        };
        methods.push_back(std::move(info));
    }

private:
    template <class T, class... Params, std::size_t... I>
    static void CallWith(T& target, void (T::*method)(Params...),
                         [[maybe_unused]] const CallArgument* arguments, std::index_sequence<I...>) {
        (target.*method)(std::get<std::decay_t<Params>>(arguments[I])...);
    }
};

template <class T> using TypeBuilder = BasicTypeBuilder<T, ComponentType>;

class ComponentRegistry : public TypeRegistry<ComponentType> {
public:
    static ComponentRegistry& Instance();

    template <class T> ComponentType& Register() {
        ComponentType& type = TypeRegistry::Register<T>();
        type.hooks = HooksOf<T>();
        return type;
    }

    using TypeRegistry::FindFor;
    const ComponentType* FindFor(const Component& component) const { return FindFor(typeid(component)); }
    // First component on the object whose type is (or derives from) the named type.
    Component* FindOn(const GameObject& object, std::string_view typeName) const;

    std::unique_ptr<Component> CreateLike(const Component& original) const;
    std::uint8_t HooksLike(const Component& original) const;
    void CopyFields(const Component& source, Component& target, const CloneMap& map) const;
};

} // namespace engine

namespace engine {

// "(bool, string)": the kinds of an operation's parameters, for log lines.
std::string ParameterList(const std::vector<ArgumentKind>& kinds);
// The one argument a listener gives in data for an operation that takes exactly one; nothing (after
// one failure line) when the operation takes another number of arguments or the value does not fit.
std::optional<CallArgument> ReadCallArgument(const FieldValue& value, const MethodInfo& method,
                                             FieldReader& reader);

} // namespace engine
