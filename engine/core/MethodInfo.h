#pragma once
// An operation a component type registers so data can name it (a button's click calls it), and the
// kinds of argument such an operation can take.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// One argument of an operation called from data.
using CallArgument = std::variant<bool, int, float, std::string>;

enum class ArgumentKind : std::uint8_t { Bool, Int, Float, String };

template <class T>
inline constexpr bool kIsCallArgument = std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                        std::is_same_v<T, float> || std::is_same_v<T, std::string>;

template <class T> constexpr ArgumentKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return ArgumentKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ArgumentKind::Float;
    else
        return ArgumentKind::String;
}

// The name data and log lines use for a kind: "bool", "int", "float", "string".
const char* ArgumentKindName(ArgumentKind kind);

struct MethodInfo {
    std::string name;
    std::vector<ArgumentKind> parameters;
    // Calls the operation with parameters.size() arguments, of those kinds in that order.
    std::function<void(Component&, const CallArgument* arguments)> call;
};

// Whether an operation with these parameters can take the arguments of an event of Args.
template <class... Args> bool TakesEventArguments(const std::vector<ArgumentKind>& parameters) {
    if constexpr ((kIsCallArgument<std::decay_t<Args>> && ...)) {
        const ArgumentKind kinds[sizeof...(Args) + 1] = {KindOf<std::decay_t<Args>>()..., ArgumentKind::Bool};
        if (parameters.size() != sizeof...(Args)) return false;
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i] != kinds[i]) return false;
        return true;
    } else {
        return false;
    }
}

} // namespace engine
