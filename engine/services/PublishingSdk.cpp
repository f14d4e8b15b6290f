#include "engine/services/PublishingSdk.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/services/DataDirectory.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;

PublishingSdk* g_current = nullptr;

std::unique_ptr<PublishingSdk>& Fallback() {
    static std::unique_ptr<PublishingSdk> fallback = std::make_unique<PublishingSdk>();
    return fallback;
}

// Back to a fresh start: no current SDK and an uninitialised fallback.
void ResetCurrent() {
    g_current = nullptr;
    Fallback() = std::make_unique<PublishingSdk>();
}
[[maybe_unused]] const bool g_resetRegistered = (StaticReset::Register(&ResetCurrent), true);

} // namespace

PublishingSdk::~PublishingSdk() {
    if (g_current == this) g_current = nullptr;
}

PublishingSdk& PublishingSdk::Current() {
    return g_current ? *g_current : *Fallback();
}

void PublishingSdk::SetCurrent(PublishingSdk* sdk) {
    g_current = sdk;
}

void PublishingSdk::SetDataDirectory(const std::string& directory) {
    eventsPath_ = directory.empty() ? std::string() : (fs::path(directory) / kSdkEventsFileName).string();
    appendFailing_ = false;
}

void PublishingSdk::AddReadyListener(ReadyListener listener) {
    if (listener) waiting_.push_back(std::move(listener));
}

void PublishingSdk::Initialize() {
    if (initialized_) {
        Log::Warning("Publishing SDK: initialize called again; ignored");
        return;
    }
    initialized_ = true;
    Record("initialize", std::nullopt);
}

void PublishingSdk::Tick() {
    if (!initialized_) return;
    if (!ready_) {
        ready_ = true;
        Record("ready", std::nullopt);
    }
    // Taken out first: a listener may add another, which then waits for the next Tick.
    std::vector<ReadyListener> listeners;
    listeners.swap(waiting_);
    for (ReadyListener& listener : listeners)
        listener();
}

void PublishingSdk::LevelStarted(int64_t level) {
    Record("level_started", level);
}
void PublishingSdk::LevelCompleted(int64_t level) {
    Record("level_completed", level);
}
void PublishingSdk::LevelFailed(int64_t level) {
    Record("level_failed", level);
}

void PublishingSdk::Record(const char* call, std::optional<int64_t> level) {
    nlohmann::ordered_json line;
    line["call"] = call;
    if (level) {
        line["level"] = *level;
        Log::Info("Publishing SDK: {} {}", call, *level);
    } else {
        Log::Info("Publishing SDK: {}", call);
    }
    AppendEvent(line.dump());
    if (observer_) observer_(call, level);
}

void PublishingSdk::AppendEvent(const std::string& line) {
    if (eventsPath_.empty()) return;
    std::error_code ec;
    fs::path parent = fs::path(eventsPath_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(eventsPath_, std::ios::app);
    out << line << '\n';
    out.flush();
    if (out) {
        appendFailing_ = false;
        return;
    }
    // One line per outage, not one per call.
    if (!appendFailing_)
        Log::Error("Publishing SDK: cannot append to {}; calls go to the log only", eventsPath_);
    appendFailing_ = true;
}

} // namespace engine
