/*
 * Maps key names to slots and back through one table, where a name's position is its slot: "b" is
 * 1 and "space" is 36. The table has to fill all kCount entries, since missing ones would be empty
 * names that an empty query matches.
 */
#include "engine/input/Keys.h"

#include <array>

namespace engine::keys {
namespace {

// clang-format off
constexpr std::array<std::string_view, kCount> kNames = {
    "a",     "b",     "c",      "d",         "e",   "f",    "g",     "h",  "i",    "j",     "k",    "l",
    "m",     "n",     "o",      "p",         "q",   "r",    "s",     "t",  "u",    "v",     "w",    "x",
    "y",     "z",     "0",      "1",         "2",   "3",    "4",     "5",  "6",    "7",     "8",    "9",
    "space", "enter", "escape", "backspace", "tab", "left", "right", "up", "down", "shift", "ctrl", "alt",
    "f1",    "f2",    "f3",     "f4",        "f5",  "f6",   "f7",    "f8", "f9",   "f10",   "f11",  "f12",
    kGamepadSouth, kGamepadEast, kGamepadStart, kGamepadUp, kGamepadDown,
};
// clang-format on

char Lower(char c) {
    // Folds ASCII letters only, independent of the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view canonical, std::string_view name) {
    if (canonical.size() != name.size()) return false;
    // Only the caller's name is folded, so table entries must be lower case to match at all.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (canonical[i] != Lower(name[i])) return false;
    return true;
}

} // namespace

int IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (SameIgnoringCase(kNames[static_cast<std::size_t>(i)], name)) return i;
    return kUnknown;
}

std::string_view NameOf(int index) {
    // The range check also covers kUnknown, which gives an empty name.
    return index >= 0 && index < kCount ? kNames[static_cast<std::size_t>(index)] : std::string_view();
}

} // namespace engine::keys
