#pragma once
// A car's steering source, on the car's root object: the signed angle in degrees from the car's heading
// to the heading wanted, positive for a clockwise turn seen from above. Each kind keeps its own value.
#include "engine/core/Component.h"

class CarInputProviderBase : public engine::Behaviour {
public:
    // The current steering demand in degrees.
    virtual float InputValue() const = 0;

protected:
    virtual void SetInputValue(float value) = 0;
};
