#pragma once
// The persisted level counter: levels won so far, and the number shown to the player. Every read
// and write goes straight to the preference store.
namespace TolvaneFramework::Core::SaveData {

class LevelSave {
public:
    LevelSave() = delete;

    static constexpr const char* kLevelKey = "Level";

    // Levels won so far; 0 on a fresh install.
    static int Level();
    static void SetLevel(int level);
    // The displayed level number: Level + 1.
    static int UILevel();
};

} // namespace TolvaneFramework::Core::SaveData
