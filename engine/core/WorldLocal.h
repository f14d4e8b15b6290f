#pragma once
// State that each World keeps for itself. `PerWorld<T>` is a static field or channel whose value
// lives in the current World, so two Worlds in one process never see each other's; each World
// makes its copy from the initial value on first use and destroys it with itself. Outside every
// World the value lives in one process-wide copy.
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class World;

namespace detail {

// The number of a slot of the per-World tables, fixed on first use: one counter serves types
// (World::Service, World::Local) and PerWorld values, so every slot names one thing.
std::size_t NextWorldSlot();
// How many slots have been drawn so far.
std::size_t WorldSlotCount();
template <class T> std::size_t TypeSlot() {
    static const std::size_t slot = NextWorldSlot();
    return slot;
}

struct LocalFactory {
    void* (*make)(const void* context);
    void (*destroy)(void* object);
};

// Objects by slot, made on first use and destroyed in reverse order of making.
class LocalTable {
public:
    LocalTable() = default;
    ~LocalTable() { Clear(); }
    LocalTable(const LocalTable&) = delete;
    LocalTable& operator=(const LocalTable&) = delete;

    void* Find(std::size_t slot) const { return slot < objects_.size() ? objects_[slot].object : nullptr; }
    void* FindOrMake(std::size_t slot, const LocalFactory& factory, const void* context) {
        if (void* found = Find(slot)) return found;
        return Make(slot, factory, context);
    }
    void Clear();
    // Room for this many slots up front, so objects made later (in a match) take no growth.
    void Reserve(std::size_t slots);

private:
    void* Make(std::size_t slot, const LocalFactory& factory, const void* context);

    struct Entry {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    std::vector<Entry> objects_;
    std::vector<std::size_t> made_; // slots in the order they were made
};

// The current World's object in slot (or the process-wide one outside every World).
void* CurrentWorldLocal(std::size_t slot, const LocalFactory& factory, const void* context);
// The same without making it: nullptr when it was never used there.
void* FindCurrentWorldLocal(std::size_t slot);
// The object in slot of a given World.
void* WorldLocalIn(World& world, std::size_t slot, const LocalFactory& factory, const void* context);
// Every PerWorld value is made with each World, before anything runs in it, so none is first made
// (and takes a heap block) in the middle of a match.
void AddEagerLocal(std::size_t slot, const LocalFactory& factory, const void* context);
void RemoveEagerLocal(std::size_t slot);

} // namespace detail

template <class T> class PerWorld {
public:
    PerWorld() { detail::AddEagerLocal(slot_, kFactory, this); }
    // Each World's copy starts as initial (without one, each World makes a T of its own).
    explicit PerWorld(T initial) requires std::is_copy_constructible_v<T> : initial_(std::move(initial)) {
        detail::AddEagerLocal(slot_, kFactory, this);
    }
    ~PerWorld() { detail::RemoveEagerLocal(slot_); }
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    // This World's value.
    T& Get() const { return *static_cast<T*>(detail::CurrentWorldLocal(slot_, kFactory, this)); }
    // This World's value if it was ever used here, without making it.
    T* Find() const { return static_cast<T*>(detail::FindCurrentWorldLocal(slot_)); }
    // A given World's value.
    T& In(World& world) const { return *static_cast<T*>(detail::WorldLocalIn(world, slot_, kFactory, this)); }
    operator T&() const { return Get(); }
    T* operator->() const { return &Get(); }
    PerWorld& operator=(const T& value) {
        Get() = value;
        return *this;
    }

private:
    struct NoInitial {};
    using Initial = std::conditional_t<std::is_copy_constructible_v<T>, std::optional<T>, NoInitial>;

    static void* Make(const void* self) {
        if constexpr (std::is_copy_constructible_v<T>) {
            const Initial& initial = static_cast<const PerWorld*>(self)->initial_;
            if (initial) return new T(*initial);
        }
        return new T();
    }
    static void Destroy(void* object) { delete static_cast<T*>(object); }
    static constexpr detail::LocalFactory kFactory{&Make, &Destroy};

    Initial initial_{};
    std::size_t slot_ = detail::NextWorldSlot();
};

} // namespace engine
