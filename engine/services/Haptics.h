#pragma once
// The haptics service: light impacts behind one on/off switch, which is on in every new World.
// The switch, the backend and the recorder are the current World's.
#include "engine/services/HapticsBackend.h"
#include "engine/services/RecordingHapticsBackend.h"

namespace engine {

class Haptics {
public:
    // Forwards to the backend while the switch is on; does nothing while it is off.
    static void LightImpact();
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // nullptr returns to the recorder. The backend must outlive its use here.
    static void SetBackend(HapticsBackend* backend);
    static HapticsBackend& Backend();
    // The default backend, always there to read even while another backend is set.
    static RecordingHapticsBackend& Recorder();
};

} // namespace engine
