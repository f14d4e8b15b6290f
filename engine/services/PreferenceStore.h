#pragma once
// The platform's key-value store of integers, kept across runs in one SQLite file. Every write goes
// straight to the file; when the file cannot be written the store carries on from memory and saves
// the held values as soon as a later write or Flush succeeds: held additions are added to what the
// file holds by then, and a held value is not written over a value another game stored meanwhile.
#include "engine/services/PreferenceFile.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore {
public:
    using WriteObserver = std::function<void(const std::string& key, int value)>;
    static constexpr int kDefaultBusyTimeoutMs = 1000;

    // A store that is never opened keeps its values in memory only.
    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates, with its directories) the file at path; false when it works from memory instead.
    bool Open(const std::string& path);
    // Saves what it can and forgets every value; the store is then memory-only again.
    void Close();
    bool IsOpen() const { return opened_; }
    // True when the file is open and holds every value written so far.
    bool IsPersistent() const { return opened_ && fileReady_ && pending_.empty(); }
    const std::string& Path() const { return path_; }

    // The value under key, or defaultValue when there is none.
    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    // value := max(value, floor) + amount as one step in the file (absent counts as 0), saturating at
    // the int range's ends; games sharing the file lose none of each other's additions.
    PreferenceFile::Sum AddInt(const std::string& key, int amount, int floor = INT_MIN);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Retries writes held in memory; true when nothing is left unsaved.
    bool Flush();

    // Called after every SetInt, whether or not the value reached the file.
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }
    // How long a write waits for another running game's lock before holding the value in memory.
    void SetBusyTimeout(int milliseconds);

    // The store the game reads and writes: the current World's service, or a memory-only one of
    // that World's own until one is registered. A store that goes leaves every World it served.
    static PreferenceStore& Current();

private:
    std::optional<int> Lookup(const std::string& key);
    bool Connect(bool atOpen);
    // patient: wait the full busy timeout even while an outage is known.
    bool FlushPending(bool patient);
    bool QuarantineFile(const std::string& error);
    bool MoveAside(std::string& movedTo);
    void EnterFailing(const std::string& what);
    std::optional<int> Known(const std::string& key) const;
    // A Set or Delete: written now, or held until the file can be written.
    void Apply(const std::string& key, PreferenceFile::Change change);
    // A change to key that has just been held is written later only while the file still holds
    // `before`, what it held when the change was made.
    void TieToFile(const std::string& key, std::optional<int> before);
    // Takes in the file's word on a write's additions and held values.
    void Written();

    PreferenceFile file_;
    std::string path_;
    bool opened_ = false;
    bool fileReady_ = false;
    // Set while an outage has been reported, so one outage gives one error line.
    bool failing_ = false;
    bool readFailing_ = false;
    // The file's values were read at least once, so values_ knows what it held.
    bool fileSeen_ = false;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    // Every value known: read at open, read since, or written; none: known to be absent. A key read
    // once keeps its entry, so writing it later takes no heap block.
    std::map<std::string, std::optional<int>> values_;
    // Writes not yet in the file.
    PreferenceFile::Changes pending_;
    std::vector<PreferenceFile::Outcome> outcomes_;
    WriteObserver observer_;
};

} // namespace engine
