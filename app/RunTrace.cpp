/*
 * Connects the engine's reporting points to a trace file. RunTrace owns the file, makes it the
 * trace sink and forwards log lines; the free functions install observers that turn preference
 * writes, SDK calls, scene events and haptics into trace events. The observers hold no RunTrace,
 * so they can stay installed after it is gone.
 */
#include "app/RunTrace.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/PublishingSdk.h"
#include "engine/trace/Trace.h"

namespace app {

RunTrace::~RunTrace() {
    Detach();
    file_.Close();
}

bool RunTrace::Open(const std::string& path) {
    if (!file_.Open(path)) return false;
    engine::Trace::SetSink(&file_);
    logListener_ = engine::Log::AddListener([](engine::LogLevel level, std::string_view message) {
        engine::Trace::Write("log", {{"level", engine::LogLevelName(level)}, {"message", message}});
    });
    return true;
}

void RunTrace::End(std::int64_t frames, const std::string& state) {
    if (!file_.IsOpen()) return;
    // Written before Detach, which takes the sink away.
    engine::Trace::Write("end", {{"frames", frames}, {"state", state}});
    Detach();
    file_.Close();
}

void RunTrace::Detach() {
    // Detach runs twice when End is followed by the destructor; the zeroed id and the sink test
    // make the second run do nothing.
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
    // Another sink set in the meantime is left in place.
    if (engine::Trace::Sink() == &file_) engine::Trace::SetSink(nullptr);
}

void TracePreferenceWrites(engine::PreferenceStore& store) {
    store.SetWriteObserver([](const std::string& key, int value) {
        engine::Trace::Write("pref", {{"key", key}, {"value", value}});
    });
}

void TraceSdkCalls(engine::PublishingSdk& sdk) {
    sdk.SetCallObserver([](const std::string& call, std::optional<std::int64_t> level) {
        if (level)
            engine::Trace::Write("sdk", {{"call", call}, {"level", *level}});
        else
            engine::Trace::Write("sdk", {{"call", call}});
    });
}

void TraceSceneEvents(engine::Assets& assets) {
    assets.SetSceneObserver([](engine::SceneEventKind kind, const std::string& scene) {
        engine::Trace::Write("scene", {{"op", engine::SceneEventName(kind)}, {"scene", scene}});
    });
}

namespace {

// Writes the trace event first, then calls the backend it wraps, if there is one.
class TracedHaptics final : public engine::HapticsBackend {
public:
    void Wrap(engine::HapticsBackend& next) { next_ = &next; }
    void LightImpact() override {
        engine::Trace::Write("haptic", {{"kind", "light"}});
        if (next_) next_->LightImpact();
    }

private:
    engine::HapticsBackend* next_ = nullptr;
};

} // namespace

void TraceHaptics() {
    // Static: the haptics service keeps the pointer for the process's life (the page's run never ends).
    static TracedHaptics traced;
    engine::HapticsBackend& current = engine::Haptics::Backend();
    // A second call finds the wrapper already installed; wrapping it in itself would make
    // LightImpact call itself without end.
    if (&current == &traced) return;
    traced.Wrap(current);
    engine::Haptics::SetBackend(&traced);
}

void TraceAnnouncedState(const std::string& stateName) {
    engine::Trace::Write("state", {{"state", stateName}});
}

} // namespace app
