#pragma once
// An event whose listeners are chosen in data (a button's click, a toggle's
// change): each persistent call names a component and one of its registered
// operations. The operation gets the event's own arguments, or one fixed
// argument given in data, or nothing when it takes none. Runtime handlers can
// be added beside them; persistent calls run first.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodInfo.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PersistentCall {
    Weak<Component> target;
    const MethodInfo* method = nullptr;
    // Given in data: the operation gets it in place of the event's arguments.
    std::optional<CallArgument> argument;
};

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

// Persistent calls in data: [{"target": <object reference>, "component": "Type", "method": "Name"}],
// each with an optional "argument": the one bool, int, float or string the operation is called with in
// place of the event's own arguments.
template <class... Args> struct FieldTraits<EditorEvent<Args...>> {
    static void Copy(EditorEvent<Args...>& target, const EditorEvent<Args...>& source, const CloneMap& map) {
        auto& calls = target.PersistentCalls();
        calls.clear();
        for (PersistentCall call : source.PersistentCalls()) {
            if (Object* clone = map.Find(call.target.Id())) call.target = dynamic_cast<Component*>(clone);
            calls.push_back(call);
        }
    }
    static bool Read(EditorEvent<Args...>& target, const FieldValue& value, FieldReader& reader) {
        if (!value.IsArray()) return reader.Fail("expected an array of listeners"), false;
        bool ok = true;
        for (std::size_t i = 0; i < value.Size(); ++i) {
            FieldValue entry = value[i];
            if (!entry.IsObject() || !entry.Contains("target") || !entry.Contains("method")) {
                reader.Fail("a listener needs \"target\" and \"method\"");
                ok = false;
                continue;
            }
            Object* object = reader.ResolveObject(entry["target"]);
            if (!object) {
                ok = false;
                continue;
            }
            Component* component = dynamic_cast<Component*>(object);
            if (!component) {
                auto* gameObject = dynamic_cast<GameObject*>(object);
                std::string typeName;
                if (entry.Contains("component")) {
                    if (!entry["component"].IsString()) {
                        reader.Fail(entry["component"].Mismatch("string"));
                        ok = false;
                        continue;
                    }
                    typeName = entry["component"].String();
                }
                component =
                    gameObject ? ComponentRegistry::Instance().FindOn(*gameObject, typeName) : nullptr;
                if (!component) {
                    reader.Fail("listener target has no component '" + typeName + "'");
                    ok = false;
                    continue;
                }
            }
            const ComponentType* type = ComponentRegistry::Instance().FindFor(*component);
            std::string methodName = entry["method"].IsString() ? entry["method"].String() : "";
            const MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
            if (!method) {
                reader.Fail("listener names unknown operation '" + methodName + "'");
                ok = false;
                continue;
            }
            std::optional<CallArgument> argument;
            if (entry.Contains("argument")) {
                argument = ReadCallArgument(entry["argument"], *method, reader);
                if (!argument) {
                    ok = false;
                    continue;
                }
            } else if (!method->parameters.empty() && !TakesEventArguments<Args...>(method->parameters)) {
                reader.Fail("listener '" + methodName + "' takes " + ParameterList(method->parameters) +
                            " but the event passes " +
                            ParameterList(EventKinds(std::make_index_sequence<sizeof...(Args)>{})) +
                            "; give its one argument in \"argument\"");
                ok = false;
                continue;
            }
            target.AddPersistentCall(*component, *method, std::move(argument));
        }
        return ok;
    }

private:
    template <std::size_t... I> static std::vector<ArgumentKind> EventKinds(std::index_sequence<I...>) {
        if constexpr ((kIsCallArgument<std::decay_t<Args>> && ...))
            return {KindOf<std::decay_t<Args>>()...};
        else
            return {};
    }
};

} // namespace engine
