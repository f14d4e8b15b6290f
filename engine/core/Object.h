#pragma once
// Identity of engine objects. Every object gets a slot in one table; a Weak
// reference checks the slot's generation, so a destroyed object reads as none.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object;

namespace detail {
// The identity table's slots, read inline by Object::Find: every weak handle's look-up.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
extern const ObjectSlot* gObjectSlots;
extern std::uint32_t gObjectSlotCount;
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // Objects, components above all, come from blocks pooled by size: a scene's many objects of one
    // kind sit together, and a warm program makes and frees them without the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }

    // The live object with that id, or nullptr once it is destroyed.
    static Object* Find(ObjectId id) {
        if (!id || id.index >= detail::gObjectSlotCount) return nullptr;
        const detail::ObjectSlot& slot = detail::gObjectSlots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
    // Number of live objects (leak checks in tests).
    static std::uint32_t LiveCount();

private:
    ObjectId id_;
};

// A reference that reads as none once its target is destroyed.
template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}), ptr_(target) {}
    Weak(T& target) : Weak(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : Weak(other.Get()) {}

    T* Get() const {
        if (!id_) return nullptr;
        return Object::Find(id_) ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    // True when both name the same target, or both read as none.
    bool operator==(const Weak& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Weak(); }

private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

} // namespace engine
