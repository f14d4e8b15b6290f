#include "framework/ui/levels/LevelShower.h"

#include "framework/core/save/LevelSave.h"

#include <fmt/format.h>

namespace TolvaneFramework::UI::Runtime::LevelShower {

void LevelShower::OnEnable() {
    if (engine::Text* label = levelText.Get())
        label->text = fmt::format("Level {0}", Core::SaveData::LevelSave::UILevel());
}

} // namespace TolvaneFramework::UI::Runtime::LevelShower
