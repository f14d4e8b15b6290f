#pragma once
// Loads a car's visible body (the "Car_0" template) under the car on its first frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace engine {
class GameObject;
}

class CarSkinRequester : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CarSkinRequester>&) {}

    // Raised with the skin once it is created.
    engine::Event<engine::GameObject*> OnSkinSpawned;

    void Start() override;
};
