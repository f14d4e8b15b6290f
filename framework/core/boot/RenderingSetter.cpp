/*
 * Passes the fixed target rate to the engine's time service on waking.
 */
#include "framework/core/boot/RenderingSetter.h"

#include "engine/core/Time.h"

namespace TolvaneFramework::Core::Core {

void RenderingSetter::Awake() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

} // namespace TolvaneFramework::Core::Core
