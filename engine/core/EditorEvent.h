#pragma once
// An event whose listeners are chosen in data (a button's click, a toggle's
// change): each persistent call names a component and one of its registered
// operations. The operation gets the event's own arguments, or one fixed
// argument given in data, or nothing when it takes none. Runtime handlers can
// be added beside them; persistent calls run first.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

struct PersistentCall {
    Weak<Component> target;
    const MethodInfo* method = nullptr;
    // Given in data: the operation gets it in place of the event's arguments.
    std::optional<CallArgument> argument;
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

template <class... Args> class EditorEvent {
public:
    void AddPersistentCall(Component& target, const MethodInfo& method,
                           std::optional<CallArgument> argument = std::nullopt) {
        BeforeChange();
        calls_.push_back({&target, &method, std::move(argument)});
    }
    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
    // For changing the calls; a raise under way goes on with them as they stood when it began.
    std::vector<PersistentCall>& PersistentCalls() {
        BeforeChange();
        return calls_;
    }

    void AddListener(const Handler<Args...>& handler) { runtime_.Subscribe(handler); }
    void RemoveListener(const Handler<Args...>& handler) { runtime_.Unsubscribe(handler); }

    void Invoke(Args... args) {
        // The calls as they stood when the raise began: a call that changes them (a button that rebinds
        // itself) changes a copy made then, so a raise that changes nothing copies nothing (and takes
        // no heap block).
        Raise raise(*this);
        for (std::size_t i = 0; i < raise.calls->size(); ++i) {
            const PersistentCall& call = (*raise.calls)[i];
            Component* target = call.target.Get();
            if (!target || !call.method) continue;
            if (call.argument) {
                call.method->call(*target, &*call.argument);
            } else if (call.method->parameters.empty()) {
                call.method->call(*target, nullptr);
            } else if constexpr (sizeof...(Args) > 0 && (kIsCallArgument<std::decay_t<Args>> && ...)) {
                // Reading the data refused operations that cannot take the event's arguments; a call
                // added in code with the wrong ones is skipped.
                if (!TakesEventArguments<Args...>(call.method->parameters)) continue;
                const CallArgument passed[] = {CallArgument(std::in_place_type<std::decay_t<Args>>, args)...};
                call.method->call(*target, passed);
            }
        }
        runtime_.Invoke(args...);
    }

private:
    // A raise under way, innermost first through outer.
    struct Raise {
        explicit Raise(EditorEvent& event) : event(event), calls(&event.calls_), outer(event.raises_) {
            event.raises_ = this;
        }
        ~Raise() { event.raises_ = outer; }
        Raise(const Raise&) = delete;
        Raise& operator=(const Raise&) = delete;

        EditorEvent& event;
        const std::vector<PersistentCall>* calls;
        std::unique_ptr<std::vector<PersistentCall>> kept; // the calls as they stood, once changed
        Raise* outer;
    };

    // Before calls_ changes: the raises walking it keep its storage, so the call running keeps its
    // argument, and calls_ becomes a copy. The outermost of them holds it, as it ends last.
    void BeforeChange() {
        Raise* holder = nullptr;
        for (Raise* raise = raises_; raise; raise = raise->outer)
            if (raise->calls == &calls_) holder = raise;
        if (!holder) return;
        holder->kept = std::make_unique<std::vector<PersistentCall>>(std::move(calls_));
        calls_ = *holder->kept;
        for (Raise* raise = raises_; raise; raise = raise->outer)
            if (raise->calls == &calls_) raise->calls = holder->kept.get();
    }

    std::vector<PersistentCall> calls_;
    Event<Args...> runtime_;
    Raise* raises_ = nullptr;
};

} // namespace engine
