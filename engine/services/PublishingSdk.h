#pragma once
// Our local stand-in for the publishing SDK: takes the initialise call, reports readiness on a later
// frame, and records every call in the log, in an observer and as one JSON line in the data directory.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PublishingSdk {
public:
    using ReadyListener = std::function<void()>;
    using CallObserver = std::function<void(const std::string& call, std::optional<int64_t> level)>;

    PublishingSdk() = default;
    ~PublishingSdk();
    PublishingSdk(const PublishingSdk&) = delete;
    PublishingSdk& operator=(const PublishingSdk&) = delete;

    // Calls are appended to <directory>/sdk-events.jsonl from now on; empty keeps no file.
    void SetDataDirectory(const std::string& directory);
    const std::string& EventsFilePath() const { return eventsPath_; }
    // Sees every call: "initialize", "ready", "level_started", "level_completed", "level_failed".
    void SetCallObserver(CallObserver observer) { observer_ = std::move(observer); }

    // Readiness never arrives inside Initialize or this call but on the first Tick after Initialize.
    // Every listener added before that Tick (normally before Initialize) hears it on that Tick; one
    // added once the SDK is ready hears it on the next Tick. Each listener is called once.
    void AddReadyListener(ReadyListener listener);
    // Starts the SDK; a second call is ignored with a warning.
    void Initialize();
    // The host calls this once per frame, at the start of the frame; it delivers readiness.
    void Tick();
    bool IsInitialized() const { return initialized_; }
    bool IsReady() const { return ready_; }

    // Level reports, each with the displayed level number.
    void LevelStarted(int64_t level);
    void LevelCompleted(int64_t level);
    void LevelFailed(int64_t level);

    // The SDK the game talks to: the current World's service, or one without an events file of
    // that World's own until one is registered. An SDK that goes leaves every World it served.
    static PublishingSdk& Current();

private:
    void Record(const char* call, std::optional<int64_t> level);
    void AppendEvent(std::string_view line);

    bool initialized_ = false;
    bool ready_ = false;
    bool appendFailing_ = false;
    std::vector<ReadyListener> waiting_;
    std::string eventsPath_;
    CallObserver observer_;
};

} // namespace engine
