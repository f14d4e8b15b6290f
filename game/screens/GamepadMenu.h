#pragma once
// Works a panel's buttons from a gamepad or the keyboard: the d-pad (or the left stick pushed up or
// down, or the arrow keys) moves a highlight from one button to the next, the south button (or Enter)
// clicks the highlighted one. The highlight shows once the pad or the keys are at work: from the start
// when the start button opened the panel, else from the first such press, which only shows it. It sits
// beside the buttons, under the same parent, and is laid round the highlighted one. (The panel's close
// button takes Escape and the pad's east button as its own submit keys.)
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace TolvaneFramework::UI::Runtime::Settings {

class GamepadMenu : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<GamepadMenu>& t) {
        t.Field("items", &GamepadMenu::items)
            .Field("highlight", &GamepadMenu::highlight)
            .Field("highlightMargin", &GamepadMenu::highlightMargin);
    }

    // The buttons in the order the d-pad goes through them, top to bottom.
    std::vector<engine::Weak<engine::Button>> items;
    // Laid round the highlighted button, this much larger on every side (canvas units).
    engine::Weak<engine::RectTransform> highlight;
    float highlightMargin = 14.0f;

    // The index of the highlighted button in items.
    int Focus() const { return focus_; }

    // Highlights the first button; shows the highlight when the start button opened the panel.
    void OnEnable() override;
    // Hides the highlight.
    void OnDisable() override;
    // Moves the highlight or clicks the highlighted button, and lays the highlight round it.
    void Update() override;

private:
    // The next usable button from focus_ in steps of +1 or -1, round the ends; focus_ when none.
    int Step(int direction) const;
    bool Usable(int index) const;
    void SetHighlightActive(bool active);
    // Lays the highlight round the highlighted button and shows it; hides it when there is none.
    void PlaceHighlight();
    // -1 on the frame the stick is pushed up past half way, +1 down, else 0.
    int StickStep();

    int focus_ = 0;
    bool shown_ = false;
    int stickHeld_ = 0; // -1 while the stick is pushed up past half way, +1 down, else 0
};

} // namespace TolvaneFramework::UI::Runtime::Settings
