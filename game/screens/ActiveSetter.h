#pragma once
// Switches its own scene object on or off, for editor bindings that carry a bool (a screen switch
// that follows the gameplay state).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class ActiveSetter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ActiveSetter>& t) {
        t.Method("SetActive", &ActiveSetter::SetActive);
    }

    void SetActive(bool active);
};
