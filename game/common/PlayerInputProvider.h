#pragma once
// The player's steering: turns the on-screen joystick's direction, read as a world direction (stick
// right is +x, stick up is +z), into the signed angle from the car's heading to it.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Joystick.h"
#include "game/common/CarInputProviderBase.h"

class PlayerInputProvider : public CarInputProviderBase {
public:
    static void Describe(engine::TypeBuilder<PlayerInputProvider>&) {}

    float InputValue() const override { return inputValue_; }

    // Finds the first joystick in the loaded scenes, inactive ones included.
    void Awake() override;
    // Without a joystick the demand keeps its value.
    void Update() override;

protected:
    void SetInputValue(float value) override { inputValue_ = value; }

private:
    float inputValue_ = 0.0f;
    engine::Weak<engine::Joystick> _joystick;
};
