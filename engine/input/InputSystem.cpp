/*
 * Queues pointer, key and stick events as they arrive and turns them into one frame's state when
 * OnInput runs. The event methods check their arguments first, so the queue holds only finite,
 * clamped values and known keys. OnInput clears last frame's edges, applies the queue in order
 * through ApplyPointer and ApplyKey, and keeps what has to wait for the next step. The read
 * methods answer from that state and change nothing but the record of oddities already reported.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t kReservedEvents = 64;

} // namespace

InputSystem::InputSystem(int screenWidth, int screenHeight) : width_(1), height_(1) {
    SetScreenSize(screenWidth, screenHeight);
    // Both vectors get room because OnInput swaps them, so each takes its turn as the queue.
    queue_.reserve(kReservedEvents);
    carried_.reserve(kReservedEvents);
}

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Current() {
    if (World* world = World::CurrentOrNull()) return world->ServiceOrLocal<InputSystem>();
    // With no current World, callers share this one instance, which lives until the program ends.
    static InputSystem outsideEveryWorld;
    return outsideEveryWorld;
}

void InputSystem::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Input: screen size {} x {} is not positive; using at least 1 x 1", width, height);
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    width_ = width;
    height_ = height;
    // A pointer last seen at x = 500 moves to 400 when the screen shrinks to 400 pixels wide.
    pointerPosition_.x = std::clamp(pointerPosition_.x, 0.0f, static_cast<float>(width_));
    pointerPosition_.y = std::clamp(pointerPosition_.y, 0.0f, static_cast<float>(height_));
}

// ---- events ------------------------------------------------------------------

bool InputSystem::FirstTime(Oddity oddity) const {
    // Marks the oddity as seen as well as testing it, so call it only when about to log. It is
    // const because key queries report unknown names too; hence the mutable bitset.
    auto bit = static_cast<std::size_t>(oddity);
    if (reported_.test(bit)) return false;
    reported_.set(bit);
    return true;
}

bool InputSystem::AcceptPosition(float& x, float& y, const char* event) {
    // This has to come before the range test: NaN compares false with everything and would pass as
    // on screen.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if (FirstTime(Oddity::PositionNotANumber))
            Log::Warning("Input: {} at ({}, {}) is not a screen position; ignored (reported once)", event, x,
                         y);
        return false;
    }
    float maxX = static_cast<float>(width_), maxY = static_cast<float>(height_);
    // The far edge counts as inside: on a 540 pixel wide screen x = 540 passes silently, and 545
    // is clamped to 540.
    if (x < 0.0f || y < 0.0f || x > maxX || y > maxY) {
        if (FirstTime(Oddity::PositionOffScreen))
            Log::Warning("Input: {} at ({}, {}) lies outside the {} x {} screen; clamped to its edge "
                         "(reported once)",
                         event, x, y, width_, height_);
        x = std::clamp(x, 0.0f, maxX);
        y = std::clamp(y, 0.0f, maxY);
    }
    return true;
}

int InputSystem::KeyFor(std::string_view name, const char* event) const {
    int key = keys::IndexOf(name);
    if (key == keys::kUnknown && FirstTime(Oddity::UnknownKey))
        Log::Warning("Input: {} of unknown key '{}'; ignored (reported once)", event, name);
    return key;
}

void InputSystem::PointerDown(float x, float y) {
    if (AcceptPosition(x, y, "pointer down")) queue_.push_back({Kind::PointerDown, 0, x, y});
}

void InputSystem::PointerMove(float x, float y) {
    if (AcceptPosition(x, y, "pointer move")) queue_.push_back({Kind::PointerMove, 0, x, y});
}

void InputSystem::PointerUp() {
    // The zeros are placeholders: ApplyPointer ignores an up event's position, so the pointer
    // stays where it was last seen.
    queue_.push_back({Kind::PointerUp, 0, 0.0f, 0.0f});
}

void InputSystem::PointerPress(float x, float y) {
    if (!AcceptPosition(x, y, "pointer press")) return;
    queue_.push_back({Kind::PointerDown, 0, x, y});
    // Both events are queued at once; ApplyPointer makes the up wait because the press was applied
    // in the same step.
    queue_.push_back({Kind::PointerUp, 0, 0.0f, 0.0f});
}

void InputSystem::KeyDown(std::string_view name) {
    int key = KeyFor(name, "key down");
    if (key != keys::kUnknown) queue_.push_back({Kind::KeyDown, key, 0.0f, 0.0f});
}

void InputSystem::KeyUp(std::string_view name) {
    int key = KeyFor(name, "key up");
    if (key != keys::kUnknown) queue_.push_back({Kind::KeyUp, key, 0.0f, 0.0f});
}

void InputSystem::KeyPress(std::string_view name) {
    int key = KeyFor(name, "key press");
    if (key == keys::kUnknown) return;
    queue_.push_back({Kind::KeyDown, key, 0.0f, 0.0f});
    queue_.push_back({Kind::KeyUp, key, 0.0f, 0.0f});
}

void InputSystem::SetStick(float horizontal, float vertical) {
    if (!std::isfinite(horizontal) || !std::isfinite(vertical)) {
        if (FirstTime(Oddity::StickNotANumber))
            Log::Warning("Input: stick axes ({}, {}) are not numbers; ignored (reported once)", horizontal,
                         vertical);
        return;
    }
    if (std::fabs(horizontal) > 1.0f || std::fabs(vertical) > 1.0f) {
        if (FirstTime(Oddity::StickOutOfRange))
            Log::Warning("Input: stick axes ({}, {}) leave [-1, 1]; clamped (reported once)", horizontal,
                         vertical);
        horizontal = std::clamp(horizontal, -1.0f, 1.0f);
        vertical = std::clamp(vertical, -1.0f, 1.0f);
    }
    queue_.push_back({Kind::Stick, 0, horizontal, vertical});
}

// ---- the input step ----------------------------------------------------------

void InputSystem::OnInput() {
    // Only the per-frame edges are cleared; the held states, position and stick carry over until
    // an event changes them.
    pointerPressed_ = false;
    pointerReleased_ = false;
    keysPressed_.reset();
    keysReleased_.reset();

    bool pointerWaits = false;
    KeySet keysWait;
    carried_.clear();
    for (const Pending& event : queue_) {
        switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            // Once one pointer event waits, the later ones are carried without being tried, which
            // keeps their order. Down, up, down queued together take three frames: pressed,
            // released, pressed again.
            if (pointerWaits || !ApplyPointer(event)) {
                pointerWaits = true;
                carried_.push_back(event);
            }
            break;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            auto bit = static_cast<std::size_t>(event.key);
            // Waiting is tracked per key, so a held-back "a" does not delay "b".
            if (keysWait.test(bit) || !ApplyKey(event)) {
                keysWait.set(bit);
                carried_.push_back(event);
            }
            break;
        }
        case Kind::Stick:
            // Stick events never wait, so the last one in the queue decides the frame's axes.
            if (event.x == 0.0f && event.y == 0.0f)
                stick_.reset();
            else
                stick_ = Vec2{event.x, event.y};
            break;
        }
    }
    // The carried events become the front of the next frame's queue, ahead of newly arriving ones.
    // The applied ones now sit in carried_, which the next step clears without giving up its
    // storage.
    queue_.swap(carried_);
}

bool InputSystem::ApplyPointer(const Pending& event) {
    switch (event.kind) {
    case Kind::PointerDown:
        // Pressing again in the frame of a release would show both edges at once, so the down
        // waits.
        if (pointerReleased_) return false;
        if (pointerHeld_) {
            if (FirstTime(Oddity::DownWhileHeld))
                Log::Warning("Input: pointer down while already held; taken as a move (reported once)");
        } else {
            pointerHeld_ = true;
            pointerPressed_ = true;
        }
        // A repeated down still moves the pointer but raises no second press.
        pointerPosition_ = {event.x, event.y};
        return true;
    case Kind::PointerMove:
        pointerPosition_ = {event.x, event.y};
        return true;
    case Kind::PointerUp:
        // Tested before pointerHeld_, because a press from this same step has set both flags and
        // its release must wait a frame.
        if (pointerPressed_) return false;
        if (!pointerHeld_) {
            if (FirstTime(Oddity::UpWithoutDown))
                Log::Warning("Input: pointer up without a pointer down; ignored (reported once)");
            return true;
        }
        pointerHeld_ = false;
        pointerReleased_ = true;
        return true;
    default:
        return true;
    }
}

bool InputSystem::ApplyKey(const Pending& event) {
    auto bit = static_cast<std::size_t>(event.key);
    if (event.kind == Kind::KeyDown) {
        // The same rules as for the pointer, kept per key: a down waits after a release in this
        // frame, and an up waits after a press.
        if (keysReleased_.test(bit)) return false;
        if (keysHeld_.test(bit)) {
            if (FirstTime(Oddity::KeyDownWhileHeld))
                Log::Warning("Input: key '{}' down while already held; ignored (reported once)",
                             keys::NameOf(event.key));
            return true;
        }
        keysHeld_.set(bit);
        keysPressed_.set(bit);
        return true;
    }
    if (keysPressed_.test(bit)) return false;
    if (!keysHeld_.test(bit)) {
        if (FirstTime(Oddity::KeyUpWithoutDown))
            Log::Warning("Input: key '{}' up without a key down; ignored (reported once)",
                         keys::NameOf(event.key));
        return true;
    }
    keysHeld_.reset(bit);
    keysReleased_.set(bit);
    return true;
}

// ---- reads -------------------------------------------------------------------

bool InputSystem::KeyBit(const KeySet& set, std::string_view name) const {
    int key = KeyFor(name, "query");
    // The unknown test must come first: kUnknown is -1, which as an unsigned index would make
    // bitset::test throw.
    return key != keys::kUnknown && set.test(static_cast<std::size_t>(key));
}

bool InputSystem::KeyPressedThisFrame(std::string_view name) const {
    return KeyBit(keysPressed_, name);
}
bool InputSystem::KeyHeld(std::string_view name) const {
    return KeyBit(keysHeld_, name);
}
bool InputSystem::KeyReleasedThisFrame(std::string_view name) const {
    return KeyBit(keysReleased_, name);
}

Vec2 InputSystem::KeyboardAxes() const {
    // Looked up once: the axes are read every frame.
    static const int kLeft = keys::IndexOf("left"), kRight = keys::IndexOf("right"),
                     kUp = keys::IndexOf("up"), kDown = keys::IndexOf("down"), kA = keys::IndexOf("a"),
                     kD = keys::IndexOf("d"), kW = keys::IndexOf("w"), kS = keys::IndexOf("s");
    // The slots are used unchecked, so each name looked up above has to stay in the key table.
    auto held = [this](int a, int b) {
        return keysHeld_.test(static_cast<std::size_t>(a)) || keysHeld_.test(static_cast<std::size_t>(b));
    };
    auto axis = [](bool negative, bool positive) {
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    // Opposite keys cancel: "left" with "d" gives -1 + 1 = 0, while "left" with "a" still gives
    // -1.
    return {axis(held(kLeft, kA), held(kRight, kD)), axis(held(kDown, kS), held(kUp, kW))};
}

} // namespace engine
