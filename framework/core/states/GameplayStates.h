#pragma once
// The phases of a match, used as flags so a listener can follow several at once.
#include <cstdint>
#include <string>

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

enum class GameplayStates : std::int32_t {
    Loading = 1,
    Start = 2,
    InGame = 4,
    WaitForWin = 8,
    Win = 16,
    WaitForLose = 32,
    Lose = 64,
};

constexpr GameplayStates operator|(GameplayStates a, GameplayStates b) {
    return static_cast<GameplayStates>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr GameplayStates operator&(GameplayStates a, GameplayStates b) {
    return static_cast<GameplayStates>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// Readable form for logs and traces: "InGame", "Start|InGame"; "0" for no flag, unknown bits as a number.
std::string GameplayStatesName(GameplayStates states);

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
