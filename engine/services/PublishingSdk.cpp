#include "engine/services/PublishingSdk.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DataDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <iterator>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// All of `text`, through short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

PublishingSdk::~PublishingSdk() {
    World::ForgetService(this);
}

PublishingSdk& PublishingSdk::Current() {
    if (World* world = World::CurrentOrNull()) return world->ServiceOrLocal<PublishingSdk>();
    static PublishingSdk outsideEveryWorld;
    return outsideEveryWorld;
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
    // The line is JSON, {"call":"level_started","level":3}, formatted on the stack: a level report
    // comes in a match's frames, which take nothing from the heap. The call names need no escaping.
    fmt::memory_buffer line;
    if (level) {
        fmt::format_to(std::back_inserter(line), "{{\"call\":\"{}\",\"level\":{}}}\n", call, *level);
        Log::Info("Publishing SDK: {} {}", call, *level);
    } else {
        fmt::format_to(std::back_inserter(line), "{{\"call\":\"{}\"}}\n", call);
        Log::Info("Publishing SDK: {}", call);
    }
    AppendEvent(std::string_view(line.data(), line.size()));
    if (observer_) observer_(call, level);
}

void PublishingSdk::AppendEvent(std::string_view line) {
    if (eventsPath_.empty()) return;
    // Opened, appended to and closed each time, as a reader may take the file between two calls;
    // through the system's calls, which need no buffer from the heap. The folder is made on demand.
    int fd = ::open(eventsPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        fs::path parent = fs::path(eventsPath_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        fd = ::open(eventsPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    bool written = false;
    if (fd >= 0) {
        written = WriteAll(fd, line);
        written = ::close(fd) == 0 && written;
    }
    if (written) {
        appendFailing_ = false;
        return;
    }
    // One line per outage, not one per call.
    if (!appendFailing_)
        Log::Error("Publishing SDK: cannot append to {}; calls go to the log only", eventsPath_);
    appendFailing_ = true;
}

} // namespace engine
