#pragma once
// The persisted level counter: levels won so far, and the number shown to the player. Every read
// and write goes straight to the preference store.
namespace TolvaneFramework::Core::SaveData {

class LevelSave {
public:
    LevelSave() = delete;

    static constexpr const char* kLevelKey = "Level";

    // Levels won so far; 0 on a fresh install. A stored number below 0 reads as 0 (one warning line).
    static int Level();
    static void SetLevel(int level);
    // Level := Level + 1 as one step in the store, so games sharing it lose no win; stops at the
    // largest int (one warning line). Returns the new level.
    static int AdvanceLevel();
    // The displayed level number: Level + 1, held at the largest int.
    static int UILevel();
};

} // namespace TolvaneFramework::Core::SaveData
