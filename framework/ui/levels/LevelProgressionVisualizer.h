#pragma once
// A progress bar: fills an image to a fraction in [0, 1].
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

namespace TolvaneFramework::UI::Runtime::LevelShower {

class LevelProgressionVisualizer : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<LevelProgressionVisualizer>& t) {
        t.Field("fillImage", &LevelProgressionVisualizer::fillImage)
            .Method("SetFillAmount", &LevelProgressionVisualizer::SetFillAmount);
    }

    engine::Weak<engine::Image> fillImage;

    // The fill amount of fillImage becomes fillAmount clamped to [0, 1].
    void SetFillAmount(float fillAmount);
};

} // namespace TolvaneFramework::UI::Runtime::LevelShower
