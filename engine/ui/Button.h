#pragma once
// A UI button: raises onClick, whose listeners are chosen in data, on every click while it is
// interactable. A press and a release both inside its RectTransform make one click; a press that an
// element drawn above it takes is not the button's. A press of one of its submit keys is a click too.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EditorEvent.h"

#include <string>
#include <vector>

namespace engine {

class Button : public Behaviour {
public:
    static void Describe(TypeBuilder<Button>& t);

    bool interactable = true;
    EditorEvent<> onClick;
    // Keys that click the button too, by the input layer's names ("pad_south", "escape").
    std::vector<std::string> submitKeys;

    // One click: raises onClick when the button is interactable, enabled and active.
    void Click();

    // Follows the pointer: a press inside arms the button, the release inside clicks it.
    void Update() override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

} // namespace engine
