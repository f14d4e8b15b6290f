#pragma once
// The application's own start: registers the game's components and opens the boot scene. The host
// calls it once, after every engine service of the run is in place and before the first frame.
#include "app/HostOptions.h"

namespace engine {
class Assets;
class World;
} // namespace engine

namespace app {

struct BootContext {
    const HostOptions& options; // options.scene: the first game scene's key, empty for the default
    engine::Assets& assets;
};

inline constexpr const char* kBootSceneKey = "Boot";

void BootApplication(engine::World& world, const BootContext& context);

} // namespace app
