#include "app/Boot.h"

#include "engine/core/Log.h"

namespace app {

// SEAM: the boot scene and the component registration are wired in here.
void BootApplication(engine::World&, const BootContext&) {
    engine::Log::Info("boot: no boot scene yet");
}

} // namespace app
