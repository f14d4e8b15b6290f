#pragma once
// A UI button: raises onClick, whose listeners are chosen in data, on every click while it is
// interactable. The UI toolkit turns a press and release inside its rectangle into Click.
#include "engine/core/Component.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Reflection.h"

namespace engine {

class Button : public Behaviour {
public:
    static void Describe(TypeBuilder<Button>& t);

    bool interactable = true;
    EditorEvent<> onClick;

    // One click: raises onClick when the button is interactable, enabled and active.
    void Click();
};

} // namespace engine
