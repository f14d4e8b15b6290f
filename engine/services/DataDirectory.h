#pragma once
// Where the game keeps its files between runs, and the names of the files it keeps there.
#include <string>

namespace engine {

inline constexpr const char* kPreferencesFileName = "prefs.sqlite";
inline constexpr const char* kSdkEventsFileName = "sdk-events.jsonl";

// The per-user data directory, ending in '/': $XDG_DATA_HOME/trail-arena/ or ~/.local/share/trail-arena/.
// The host lets --data-dir override it.
std::string DefaultDataDirectory();

} // namespace engine
