#include "framework/core/save/LevelSave.h"

#include "engine/services/PreferenceStore.h"

namespace TolvaneFramework::Core::SaveData {

int LevelSave::Level() {
    return engine::PreferenceStore::Current().GetInt(kLevelKey, 0);
}

void LevelSave::SetLevel(int level) {
    engine::PreferenceStore::Current().SetInt(kLevelKey, level);
}

int LevelSave::UILevel() {
    return Level() + 1;
}

} // namespace TolvaneFramework::Core::SaveData
