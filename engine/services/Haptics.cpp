#include "engine/services/Haptics.h"

#include "engine/core/WorldLocal.h"

namespace engine {
namespace {

// Each World starts with the switch on, the recorder as backend and no impacts.
struct HapticsState {
    bool enabled = true;
    HapticsBackend* backend = nullptr;
    RecordingHapticsBackend recorder;
};
PerWorld<HapticsState> g_state;

} // namespace

void Haptics::LightImpact() {
    if (g_state->enabled) Backend().LightImpact();
}

void Haptics::SetEnabled(bool enabled) {
    g_state->enabled = enabled;
}

bool Haptics::IsEnabled() {
    return g_state->enabled;
}

void Haptics::SetBackend(HapticsBackend* backend) {
    g_state->backend = backend;
}

HapticsBackend& Haptics::Backend() {
    HapticsState& state = g_state;
    return state.backend ? *state.backend : state.recorder;
}

RecordingHapticsBackend& Haptics::Recorder() {
    return g_state->recorder;
}

} // namespace engine
