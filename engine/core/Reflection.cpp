/*
 * Finds registered component types and their operations by name, checks an argument from data
 * against an operation's single parameter, and supplies the steps for duplicating a component. A
 * duplicate starts as the fresh object CreateLike returns and takes its data through CopyFields.
 * Both look the type up from the source's dynamic type, so a component held by a base reference
 * still resolves to its own entry.
 */
#include "engine/core/Reflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <limits>

namespace engine {

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& method : methods)
        if (method.name == methodName) return &method;
    return nullptr;
}

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::Bool:
        return "bool";
    case ArgumentKind::Int:
        return "int";
    case ArgumentKind::Float:
        return "float";
    case ArgumentKind::String:
        return "string";
    }
    return "?";
}

std::string ParameterList(const std::vector<ArgumentKind>& kinds) {
    std::string list = "(";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) list += ", ";
        list += ArgumentKindName(kinds[i]);
    }
    return list + ")";
}

// The parameter's declared kind, not the value's, picks the case. MethodInfo::call unpacks with
// std::get on the exact parameter type, so the argument returned must hold that very type. Each
// refusal writes one failure line to the reader.
std::optional<CallArgument> ReadCallArgument(const FieldValue& value, const MethodInfo& method,
                                             FieldReader& reader) {
    if (method.parameters.size() != 1) {
        reader.Fail("listener '" + method.name + "' takes " + ParameterList(method.parameters) +
                    ", not one argument given in data");
        return std::nullopt;
    }
    const ArgumentKind kind = method.parameters.front();
    auto refuse = [&]() -> std::optional<CallArgument> {
        reader.Fail("listener '" + method.name + "' takes " + ParameterList(method.parameters) +
                    ", not the argument " + value.Text());
        return std::nullopt;
    };
    switch (kind) {
    case ArgumentKind::Bool:
        if (!value.IsBool()) return refuse();
        return CallArgument(value.Bool());
    case ArgumentKind::Int: {
        if (!value.IsInteger()) return refuse();
        const auto whole = static_cast<long long>(value.Int());
        // The range is tested in long long before narrowing: 3000000000 is refused with a failure
        // line, not wrapped to a negative int.
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return refuse();
        return CallArgument(static_cast<int>(whole));
    }
    case ArgumentKind::Float:
        if (!value.IsNumber()) return refuse();
        return CallArgument(value.Float());
    case ArgumentKind::String:
        if (!value.IsString()) return refuse();
        return CallArgument(value.String());
    }
    // Reached only when kind holds a value outside the enumerators.
    return refuse();
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// Components already destroyed but still in the object's list are passed over, so a live one
// further on can be found. An unregistered name gives null, just as no match does.
Component* ComponentRegistry::FindOn(const GameObject& object, std::string_view typeName) const {
    const ComponentType* type = Find(typeName);
    if (!type) return nullptr;
    for (const auto& component : object.Components())
        if (type->isInstance(*component) && !component->IsDestroyed()) return component.get();
    return nullptr;
}

// Returns null after an error line when the type is unregistered or has no factory, so callers
// must handle a missing component.
std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& original) const {
    const ComponentType* type = FindFor(original);
    if (!type || !type->create) {
        Log::Error("Instantiate: a component of '{}' has an unregistered type ({}); it is left out",
                   original.gameObject().Name(), typeid(original).name());
        return nullptr;
    }
    return type->create();
}

// An unregistered type has no stored mask, so the component's own is used.
std::uint8_t ComponentRegistry::HooksLike(const Component& original) const {
    const ComponentType* type = FindFor(original);
    return type ? type->hooks : original.Hooks();
}

// Target must be of the source's type, as CreateLike makes it: the cast to Behaviour below is
// unchecked. An unregistered source copies nothing.
void ComponentRegistry::CopyFields(const Component& source, Component& target, const CloneMap& map) const {
    const ComponentType* type = FindFor(source);
    if (!type) return;
    for (const FieldInfo& field : type->fields)
        field.copy(source, target, map);
    // The enabled state is not among the described fields' copies, so it is carried over
    // separately.
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&source))
        static_cast<Behaviour&>(target).SetEnabled(behaviour->enabled());
}

} // namespace engine
