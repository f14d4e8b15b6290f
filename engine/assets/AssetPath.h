#pragma once
// Keeps every file the asset system opens below the assets directory: a path
// that climbs out, is absolute, or leads out through a symlink is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file `relative` names below `root`, or nullopt with the reason in `why`.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative, std::string& why);

// True when `key` reads as a path (has a '/', '\\' or '..', or ends in ".json") rather than a plain name.
bool LooksLikePath(std::string_view key);

} // namespace engine
