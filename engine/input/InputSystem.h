#pragma once
// Owns the pointer, keyboard and joystick state that Input reads. A host (window events, a script)
// feeds it events at any time; they take effect together at the input step of the next frame, so
// every component sees the same snapshot for the whole frame.
#include "engine/core/World.h"
#include "engine/input/Keys.h"
#include "engine/math/Math.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class InputSystem final : public Subsystem {
public:
    static constexpr int kDefaultScreenWidth = 540;
    static constexpr int kDefaultScreenHeight = 960;

    explicit InputSystem(int screenWidth = kDefaultScreenWidth, int screenHeight = kDefaultScreenHeight);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system Input reads: the current World's service, or an idle one of that World's own
    // until one is registered.
    static InputSystem& Current();

    // The screen in pixels (at least 1 x 1); later positions are clamped into it.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    // Events from the host. Positions are screen pixels, origin bottom-left.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp();
    // Down in the next frame and up in the one after.
    void PointerPress(float x, float y);
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    // Down in the next frame and up in the one after.
    void KeyPress(std::string_view name);
    // Overrides the on-screen joystick's axes, each clamped to [-1, 1]; (0, 0) lets the stick rest.
    void SetStick(float horizontal, float vertical);
    // Events queued and not yet applied.
    std::size_t PendingCount() const { return queue_.size(); }

    // Applies the queued events. An event that would undo a change its device made in this frame
    // (an up after a down, a down after an up) waits for the next frame, and so does every later
    // event of that device, so a press is always seen down in one frame and up in the next.
    void OnInput() override;

    // The snapshot of the current frame.
    bool PointerPressedThisFrame() const { return pointerPressed_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerReleasedThisFrame() const { return pointerReleased_; }
    Vec2 PointerPosition() const { return pointerPosition_; }
    // Unknown names read as not pressed, with one warning.
    bool KeyPressedThisFrame(std::string_view name) const;
    bool KeyHeld(std::string_view name) const;
    bool KeyReleasedThisFrame(std::string_view name) const;
    // Arrow keys and WASD as joystick axes: each -1, 0 or +1 (right and up positive).
    Vec2 KeyboardAxes() const;
    // The joystick axes set by SetStick, or none while the stick rests.
    std::optional<Vec2> StickOverride() const { return stick_; }

private:
    enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Stick };
    struct Pending {
        Kind kind;
        int key;
        float x, y;
    };
    // Each kind of odd input is reported once per system.
    enum class Oddity : std::uint8_t {
        PositionNotANumber,
        PositionOffScreen,
        DownWhileHeld,
        UpWithoutDown,
        UnknownKey,
        KeyDownWhileHeld,
        KeyUpWithoutDown,
        StickNotANumber,
        StickOutOfRange,
        Count
    };
    using KeySet = std::bitset<keys::kCount>;

    bool AcceptPosition(float& x, float& y, const char* event);
    int KeyFor(std::string_view name, const char* event) const;
    // False when the event has to wait for the next frame.
    bool ApplyPointer(const Pending& event);
    bool ApplyKey(const Pending& event);
    bool FirstTime(Oddity oddity) const;
    bool KeyBit(const KeySet& set, std::string_view name) const;

    int width_;
    int height_;
    std::vector<Pending> queue_;
    std::vector<Pending> carried_;
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    Vec2 pointerPosition_{0.0f, 0.0f};
    KeySet keysHeld_, keysPressed_, keysReleased_;
    std::optional<Vec2> stick_;
    mutable std::bitset<static_cast<std::size_t>(Oddity::Count)> reported_;
};

} // namespace engine
