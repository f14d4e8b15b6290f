#pragma once
// A looping pulse for an interface element: after each pause, a punch-scale of its own size unless
// the element is already being tweened.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class UIPump : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<UIPump>& t) {
        t.Field("waitForPumpSeconds", &UIPump::waitForPumpSeconds)
            .Field("pumpScale", &UIPump::pumpScale)
            .Field("pumpDuration", &UIPump::pumpDuration)
            .Field("vibrato", &UIPump::vibrato)
            .Field("elasticity", &UIPump::elasticity)
            .Field("isLoop", &UIPump::isLoop)
            .Method("StopPump", &UIPump::StopPump)
            .Method("SetWaitForPumpSeconds", &UIPump::SetWaitForPumpSeconds);
    }

    float waitForPumpSeconds = 1.0f;
    float pumpScale = 0.5f;
    float pumpDuration = 1.0f;
    int vibrato = 5;
    int elasticity = 1;
    bool isLoop = true;
    engine::RoutineHandle pumpRoutine;

    // The next pause on lasts waitForPumpSeconds.
    void SetWaitForPumpSeconds(float seconds) { waitForPumpSeconds = seconds; }
    // Stops the running pulse routine, if one was started.
    void StopPump();

    void OnEnable() override;

private:
    engine::Routine Pump();
};
