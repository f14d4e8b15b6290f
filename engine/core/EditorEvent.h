#pragma once
// An event whose listeners are chosen in data (a button's click, a toggle's
// change): each persistent call names a component and one of its registered
// operations. Runtime handlers can be added beside them; persistent calls run first.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;           // no argument
    std::function<void(Component&, bool)> callBool; // one bool argument
};

struct PersistentCall {
    Weak<Component> target;
    const MethodInfo* method = nullptr;
};

template <class... Args> class EditorEvent {
public:
    void AddPersistentCall(Component& target, const MethodInfo& method) { calls_.push_back({&target, &method}); }
    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
    std::vector<PersistentCall>& PersistentCalls() { return calls_; }

    void AddListener(const Handler<Args...>& handler) { runtime_.Subscribe(handler); }
    void RemoveListener(const Handler<Args...>& handler) { runtime_.Unsubscribe(handler); }

    void Invoke(Args... args) {
        // A copy: a call may change the list (a button that rebinds itself).
        for (PersistentCall call : std::vector<PersistentCall>(calls_)) {
            Component* target = call.target.Get();
            if (!target || !call.method) continue;
            if constexpr (sizeof...(Args) == 1 && (std::is_same_v<std::decay_t<Args>, bool> && ...)) {
                if (call.method->callBool) {
                    call.method->callBool(*target, args...);
                    continue;
                }
            }
            if (call.method->call) call.method->call(*target);
        }
        runtime_.Invoke(args...);
    }

private:
    std::vector<PersistentCall> calls_;
    Event<Args...> runtime_;
};

} // namespace engine
