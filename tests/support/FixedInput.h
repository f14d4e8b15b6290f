#pragma once
// A steering source whose demand the test sets, for tests that drive a car directly.
#include "game/common/CarInputProviderBase.h"

namespace gametest {

class FixedInput : public CarInputProviderBase {
public:
    float value = 0.0f;
    float InputValue() const override { return value; }

protected:
    void SetInputValue(float v) override { value = v; }
};

} // namespace gametest
