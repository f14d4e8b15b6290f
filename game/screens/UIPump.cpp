/*
 * OnEnable starts the pulse as a routine and keeps its handle, which StopPump needs to end it.
 */
#include "game/screens/UIPump.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void UIPump::OnEnable() {
    pumpRoutine = StartRoutine(Pump());
}

void UIPump::StopPump() {
    if (pumpRoutine) StopRoutine(pumpRoutine);
}

engine::Routine UIPump::Pump() {
    // The condition is tested after the body, so with isLoop off there is still one pulse.
    do {
        co_await engine::WaitForSeconds{waitForPumpSeconds};
        if (!engine::Tweens::IsTweening(transform()))
            engine::Tweens::PunchScale(transform(), transform().LocalScale() * pumpScale, pumpDuration,
                                       vibrato, static_cast<float>(elasticity));
    } while (isLoop);
}
