#include "app/RunTrace.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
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
    engine::Trace::Write("end", {{"frames", frames}, {"state", state}});
    Detach();
    file_.Close();
}

void RunTrace::Detach() {
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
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

void TraceAnnouncedState(const std::string& stateName) {
    engine::Trace::Write("state", {{"state", stateName}});
}

} // namespace app
