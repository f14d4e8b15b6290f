#pragma once
// The key names the input layer knows: "a".."z", "0".."9", "space", "enter", "escape", "tab", "backspace",
// "left", "right", "up", "down", "shift", "ctrl", "alt", "f1".."f12", and "pad_south", a gamepad's south
// face button (A on an Xbox pad, cross on a PlayStation one). Names match without regard to case.
#include <string_view>

namespace engine::keys {

inline constexpr int kUnknown = -1;
inline constexpr int kCount = 61;
inline constexpr std::string_view kGamepadSouth = "pad_south";

// The key's slot in [0, kCount), or kUnknown.
int IndexOf(std::string_view name);
// The canonical lower-case name of a slot; empty for a slot out of range.
std::string_view NameOf(int index);

} // namespace engine::keys
