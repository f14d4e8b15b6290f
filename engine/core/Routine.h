#pragma once
// Timed routines: coroutines owned by a component that wait between steps.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready; }};
//   }
//   StartRoutine(Blink());   // the first step runs inside this call
//
// Waits: NextFrame, WaitForSeconds (game time), WaitForFixedUpdate (after the
// next physics step), WaitUntil / WaitWhile (tested once per frame),
// WaitForRoutine (another routine's end).
//
// A WaitUntil / WaitWhile predicate captures by reference only ([this], [&x]):
// GCC 12 destroys non-trivial captures of a co_await temporary twice.
#include "engine/core/Coro.h"
#include "engine/core/RoutineFrames.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has not ended.
    bool IsRunning() const;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        // Frames come from the routine frame pool: a warm start takes no heap block.
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, Frame, Seconds, FixedUpdate, Condition, Routine };

// One running routine, as the scheduler keeps it.
struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    std::int64_t suspendFrame = 0;
    double resumeAt = 0.0;
    bool (*condition)(void*) = nullptr;
    void* conditionData = nullptr;
    bool resumeWhen = true; // WaitUntil: resume when the condition is true; WaitWhile: when false
    std::uint64_t awaitedRoutine = 0;
    bool running = false;
    bool finished = false;
};

namespace detail {
void SuspendOn(Routine::Handle handle, WaitKind kind);
double CurrentGameTime();
} // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::Frame); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().state->resumeAt = detail::CurrentGameTime() + static_cast<double>(seconds);
        detail::SuspendOn(h, WaitKind::Seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::FixedUpdate); }
    void await_resume() const noexcept {}
};

template <class Predicate> struct WaitUntil {
    Predicate predicate;
    bool resumeWhen = true;
    static bool Call(void* data) { return (*static_cast<Predicate*>(data))(); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        RoutineState* state = h.promise().state;
        state->condition = &Call;
        state->conditionData = &predicate;
        state->resumeWhen = resumeWhen;
        detail::SuspendOn(h, WaitKind::Condition);
    }
    void await_resume() const noexcept {}
};
template <class Predicate> WaitUntil(Predicate) -> WaitUntil<Predicate>;

template <class Predicate> struct WaitWhile : WaitUntil<Predicate> {
    explicit WaitWhile(Predicate p) : WaitUntil<Predicate>{std::move(p), false} {}
};
template <class Predicate> WaitWhile(Predicate) -> WaitWhile<Predicate>;

struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine.IsRunning(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().state->awaitedRoutine = routine.id;
        detail::SuspendOn(h, WaitKind::Routine);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
