#include "engine/services/Haptics.h"

namespace engine {
namespace {

bool g_enabled = true;
HapticsBackend* g_backend = nullptr;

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
