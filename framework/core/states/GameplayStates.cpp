/*
 * Turns a set of state flags into text by taking known bits off in table order and printing what
 * is left as one number.
 */
#include "framework/core/states/GameplayStates.h"

#include <fmt/format.h>

namespace TolvaneFramework::Core::Runtime::States::Gameplay {

std::string GameplayStatesName(GameplayStates states) {
    static constexpr struct {
        GameplayStates flag;
        const char* name;
    } kNames[] = {{GameplayStates::Loading, "Loading"}, {GameplayStates::Start, "Start"},
                  {GameplayStates::InGame, "InGame"},   {GameplayStates::WaitForWin, "WaitForWin"},
                  {GameplayStates::Win, "Win"},         {GameplayStates::WaitForLose, "WaitForLose"},
                  {GameplayStates::Lose, "Lose"}};
    auto rest = static_cast<std::int32_t>(states);
    if (rest == 0) return "0";
    std::string text;
    for (const auto& entry : kNames) {
        const auto bit = static_cast<std::int32_t>(entry.flag);
        if ((rest & bit) == 0) continue;
        if (!text.empty()) text += '|';
        text += entry.name;
        rest &= ~bit;
    }
    // For 132, InGame takes the 4 and leaves 128, giving "InGame|128"; 128 alone gives "128" with
    // no bar in front.
    if (rest != 0) text += fmt::format("{}{}", text.empty() ? "" : "|", rest);
    return text;
}

} // namespace TolvaneFramework::Core::Runtime::States::Gameplay
