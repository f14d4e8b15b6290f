#include "framework/ui/levels/LevelShower.h"

#include "engine/trace/Trace.h"
#include "framework/core/save/LevelSave.h"

#include <fmt/format.h>

namespace TolvaneFramework::UI::Runtime::LevelShower {

void LevelShower::OnEnable() {
    engine::Text* label = levelText.Get();
    if (!label) return;
    label->text = fmt::format("Level {0}", Core::SaveData::LevelSave::UILevel());
    // The label is what the player reads between matches; the trace keeps it for scripted runs.
    engine::Trace::Write("level_label", {{"text", label->text}});
}

} // namespace TolvaneFramework::UI::Runtime::LevelShower
