#pragma once
// The key names the input layer knows: "a".."z", "0".."9", "space", "enter", "escape", "tab", "backspace",
// "left", "right", "up", "down", "shift", "ctrl", "alt", "f1".."f12", and a gamepad's buttons: "pad_south",
// its south face button (A on an Xbox pad, cross on a PlayStation one), "pad_east", the east one (B,
// circle: back), "pad_start", its start or menu button, and "pad_up" and "pad_down", its d-pad's. Names
// match without regard to case.
#include <string_view>

namespace engine::keys {

inline constexpr int kUnknown = -1;
inline constexpr int kCount = 65;
inline constexpr std::string_view kGamepadSouth = "pad_south";
inline constexpr std::string_view kGamepadEast = "pad_east";
inline constexpr std::string_view kGamepadStart = "pad_start";
inline constexpr std::string_view kGamepadUp = "pad_up";
inline constexpr std::string_view kGamepadDown = "pad_down";

// The key's slot in [0, kCount), or kUnknown.
int IndexOf(std::string_view name);
// The canonical lower-case name of a slot; empty for a slot out of range.
std::string_view NameOf(int index);

} // namespace engine::keys
