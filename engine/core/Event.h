#pragma once
// Multicast events with a fixed contract:
//  - subscribing appends; the same handler may stand twice and is called twice;
//  - unsubscribing removes the last equal entry, and does nothing without one;
//  - raising calls the handlers in order on the list as it stood when the raise
//    began, so changes made during a raise count from the next raise;
//  - the handler list is immutable and replaced by compare-and-swap;
//  - lists given up are kept (per thread) for the next change, so a warm
//    subscribe or unsubscribe takes no heap block.
// A handler bound to an engine Object is skipped once that object is gone.
#include "engine/core/HeapPools.h"
#include "engine/core/Object.h"
#include "engine/core/WorldLocal.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace engine {

template <class... Args> class Handler {
public:
    Handler() = default;

    template <class T> static Handler Of(T* target, void (T::*method)(Args...)) {
        Handler h;
        h.target_ = target;
        if constexpr (std::is_base_of_v<Object, T>) h.targetId_ = static_cast<const Object*>(target)->Id();
        static_assert(sizeof(method) <= sizeof(h.method_));
        std::memcpy(h.method_, &method, sizeof(method));
        h.invoke_ = [](const Handler& self, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.method_, sizeof(m));
            (static_cast<T*>(self.target_)->*m)(args...);
        };
        return h;
    }

    static Handler Of(void (*function)(Args...)) {
        Handler h;
        static_assert(sizeof(function) <= sizeof(h.method_));
        std::memcpy(h.method_, &function, sizeof(function));
        h.invoke_ = [](const Handler& self, Args... args) {
            void (*f)(Args...);
            std::memcpy(&f, self.method_, sizeof(f));
            f(args...);
        };
        return h;
    }

    // A handler whose target is an engine Object that was destroyed is dead.
    bool IsDead() const { return targetId_ && !Object::IsAlive(targetId_); }
    void operator()(Args... args) const { invoke_(*this, args...); }
    bool operator==(const Handler& other) const {
        return target_ == other.target_ && invoke_ == other.invoke_ &&
               std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    using Invoker = void (*)(const Handler&, Args...);
    void* target_ = nullptr;
    ObjectId targetId_;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    Invoker invoke_ = nullptr;
};

template <class... Args> class Event {
public:
    using HandlerType = Handler<Args...>;

    Event() = default;
    ~Event() { Release(list_.load()); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Subscribe(const HandlerType& handler) {
        Replace([&](const List* old, List*& fresh) {
            fresh = NewList();
            if (old) fresh->handlers = old->handlers;
            fresh->handlers.push_back(handler);
            return true;
        });
    }
    template <class T> void Subscribe(T* target, void (T::*method)(Args...)) {
        Subscribe(HandlerType::Of(target, method));
    }
    void Subscribe(void (*function)(Args...)) { Subscribe(HandlerType::Of(function)); }

    void Unsubscribe(const HandlerType& handler) {
        Replace([&](const List* old, List*& fresh) {
            if (!old) return false;
            for (std::size_t i = old->handlers.size(); i-- > 0;) {
                if (old->handlers[i] == handler) {
                    // The last handler going leaves no list, and takes no heap block.
                    if (old->handlers.size() == 1) return true;
                    fresh = NewList();
                    fresh->handlers = old->handlers;
                    fresh->handlers.erase(fresh->handlers.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            return false;
        });
    }
    template <class T> void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Unsubscribe(HandlerType::Of(target, method));
    }
    void Unsubscribe(void (*function)(Args...)) { Unsubscribe(HandlerType::Of(function)); }

    void Invoke(Args... args) const {
        List* snapshot = list_.load();
        if (!snapshot) return;
        snapshot->refs.fetch_add(1);
        for (const HandlerType& handler : snapshot->handlers)
            if (!handler.IsDead()) handler(args...);
        Release(snapshot);
    }

    std::size_t HandlerCount() const {
        const List* list = list_.load();
        return list ? list->handlers.size() : 0;
    }
    void Clear() { Release(list_.exchange(nullptr)); }

private:
    struct List {
        std::atomic<int> refs{1};
        std::vector<HandlerType> handlers;
        List* nextFree = nullptr;
    };

    // A list with no handlers, reusing a kept one (and its capacity) when there is one.
    static List* NewList() {
        List* list = freeLists_;
        if (!list) return new List;
        freeLists_ = list->nextFree;
        list->refs.store(1);
        list->handlers.clear();
        return list;
    }
    static void Recycle(List* list) {
        if (!detail::kCoreHeapPools) {
            delete list;
            return;
        }
        list->nextFree = freeLists_;
        freeLists_ = list;
    }
    static void Release(List* list) {
        if (list && list->refs.fetch_sub(1) == 1) Recycle(list);
    }

    // Builds a new list from the current one (none for an empty one) and swaps
    // it in, retrying when another subscriber got there first.
    template <class Build> void Replace(Build build) {
        for (;;) {
            List* old = list_.load();
            List* fresh = nullptr;
            if (!build(old, fresh)) return;
            List* expected = old;
            if (list_.compare_exchange_strong(expected, fresh)) {
                Release(old);
                return;
            }
            if (fresh) Recycle(fresh);
        }
    }

    std::atomic<List*> list_{nullptr};
    // Never freed: a static channel may give its list back after the thread's own statics are gone.
    static inline thread_local List* freeLists_ = nullptr;
};

// Process-wide state that is not a World's (the trace sink, the sound state) registers a reset
// so tests can start every case from a clean process.
class StaticReset {
public:
    using ResetFunction = void (*)();
    static void Register(ResetFunction reset);
    static void ResetAll();
};

// An event held by a static channel. Each World keeps its own handler list, so a raise in one
// World never reaches the subscribers of another.
template <class... Args> class ChannelEvent {
public:
    using HandlerType = Handler<Args...>;

    // The current World's event.
    Event<Args...>& Here() const { return events_.Get(); }

    void Subscribe(const HandlerType& handler) { Here().Subscribe(handler); }
    template <class T> void Subscribe(T* target, void (T::*method)(Args...)) {
        Here().Subscribe(target, method);
    }
    void Subscribe(void (*function)(Args...)) { Here().Subscribe(function); }
    void Unsubscribe(const HandlerType& handler) { Here().Unsubscribe(handler); }
    template <class T> void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Here().Unsubscribe(target, method);
    }
    void Unsubscribe(void (*function)(Args...)) { Here().Unsubscribe(function); }
    void Invoke(Args... args) const { Here().Invoke(args...); }
    std::size_t HandlerCount() const { return Here().HandlerCount(); }
    void Clear() { Here().Clear(); }

private:
    PerWorld<Event<Args...>> events_;
};

} // namespace engine
