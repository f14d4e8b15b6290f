#pragma once
// Multicast events with a fixed contract:
//  - subscribing appends; the same handler may stand twice and is called twice;
//  - unsubscribing removes the last equal entry, and does nothing without one;
//  - raising calls the handlers in order on the list as it stood when the raise
//    began, so changes made during a raise count from the next raise;
//  - the handler list is immutable and replaced by compare-and-swap.
// Events are main-thread only: they are subscribed, raised and cleared on the
// engine's main thread, never from the asset worker. A list is one block of the
// core's block pool, so a warm subscribe or unsubscribe takes no heap block (up to
// about fifty handlers; longer lists take theirs from the heap).
// A handler bound to an engine Object is skipped once that object is gone.
#include "engine/core/Object.h"
#include "engine/core/WorldLocal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
// Blocks for handler lists, from a block pool of their own.
void* AllocateHandlerList(std::size_t size);
void FreeHandlerList(void* list, std::size_t size) noexcept;
} // namespace detail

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
            const std::uint32_t count = old ? old->count : 0;
            fresh = NewList(count + 1);
            if (old) std::copy(old->Handlers(), old->Handlers() + count, fresh->Handlers());
            fresh->Handlers()[count] = handler;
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
            for (std::uint32_t i = old->count; i-- > 0;) {
                if (old->Handlers()[i] == handler) {
                    // The last handler going leaves no list.
                    if (old->count == 1) return true;
                    fresh = NewList(old->count - 1);
                    std::copy(old->Handlers(), old->Handlers() + i, fresh->Handlers());
                    std::copy(old->Handlers() + i + 1, old->Handlers() + old->count, fresh->Handlers() + i);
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
        List* snapshot = list_.load(std::memory_order_relaxed);
        if (!snapshot) return;
        // Held while the handlers run: one that unsubscribes must not free the list walked here.
        ++snapshot->refs;
        for (std::uint32_t i = 0; i < snapshot->count; ++i) {
            const HandlerType& handler = snapshot->Handlers()[i];
            if (!handler.IsDead()) handler(args...);
        }
        Release(snapshot);
    }

    std::size_t HandlerCount() const {
        const List* list = list_.load(std::memory_order_relaxed);
        return list ? list->count : 0;
    }
    void Clear() { Release(list_.exchange(nullptr)); }

private:
    // One block: this header, then count handlers.
    struct List {
        int refs;
        std::uint32_t count;
        HandlerType* Handlers() { return reinterpret_cast<HandlerType*>(this + 1); }
        const HandlerType* Handlers() const { return reinterpret_cast<const HandlerType*>(this + 1); }
    };
    static_assert(std::is_trivially_copyable_v<HandlerType> && std::is_trivially_destructible_v<HandlerType>);
    static_assert(sizeof(List) % alignof(HandlerType) == 0);

    static std::size_t BlockSize(std::uint32_t count) { return sizeof(List) + count * sizeof(HandlerType); }
    static List* NewList(std::uint32_t count) {
        void* block = detail::AllocateHandlerList(BlockSize(count));
        List* list = new (block) List{1, count};
        std::uninitialized_default_construct_n(list->Handlers(), count);
        return list;
    }
    static void Release(List* list) {
        if (list && --list->refs == 0) detail::FreeHandlerList(list, BlockSize(list->count));
    }

    // Builds a new list from the current one (none for an empty one) and swaps it in by
    // compare-and-swap, retried until it holds; a build that returns false changes nothing.
    template <class Build> void Replace(Build build) {
        for (;;) {
            List* old = list_.load(std::memory_order_relaxed);
            List* fresh = nullptr;
            if (!build(old, fresh)) return;
            List* expected = old;
            if (list_.compare_exchange_strong(expected, fresh)) {
                Release(old);
                return;
            }
            Release(fresh);
        }
    }

    std::atomic<List*> list_{nullptr};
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
    // A World that never subscribed has nothing to call, and makes no list for a raise.
    void Invoke(Args... args) const {
        if (const Event<Args...>* event = events_.Find()) event->Invoke(args...);
    }
    std::size_t HandlerCount() const {
        const Event<Args...>* event = events_.Find();
        return event ? event->HandlerCount() : 0;
    }
    void Clear() {
        if (Event<Args...>* event = events_.Find()) event->Clear();
    }

private:
    PerWorld<Event<Args...>> events_;
};

} // namespace engine
