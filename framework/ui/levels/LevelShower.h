#pragma once
// The level label: each time it is enabled, shows "Level N" with the displayed level number (and
// notes it in the trace as "level_label").
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace TolvaneFramework::UI::Runtime::LevelShower {

class LevelShower : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<LevelShower>& t) {
        t.Field("levelText", &LevelShower::levelText);
    }

    engine::Weak<engine::Text> levelText;

    void OnEnable() override;
};

} // namespace TolvaneFramework::UI::Runtime::LevelShower
