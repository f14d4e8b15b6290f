#include "engine/services/Haptics.h"

#include "engine/core/Event.h"

namespace engine {
namespace {

bool g_enabled = true;
HapticsBackend* g_backend = nullptr;

// Back to a fresh start: switch on, the recorder as backend, no impacts.
void ResetSwitchAndBackend() {
    g_enabled = true;
    g_backend = nullptr;
    Haptics::Recorder().Clear();
}
[[maybe_unused]] const bool g_resetRegistered = (StaticReset::Register(&ResetSwitchAndBackend), true);

} // namespace

void Haptics::LightImpact() {
    if (g_enabled) Backend().LightImpact();
}

void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}

bool Haptics::IsEnabled() {
    return g_enabled;
}

void Haptics::SetBackend(HapticsBackend* backend) {
    g_backend = backend;
}

HapticsBackend& Haptics::Backend() {
    return g_backend ? *g_backend : Recorder();
}

RecordingHapticsBackend& Haptics::Recorder() {
    static RecordingHapticsBackend recorder;
    return recorder;
}

} // namespace engine
